#include "qt/CommandGuard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QStringDecoder>
#include <exception>

#include "platform/Cp1250.h"
#include "platform/Errors.h"

QString CoreTextToQString(const std::string& text) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString s = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (!utf8.hasError()) return s;
    return QString::fromStdString(Cp1250ToUtf8(text));
}

void TMessageErrorBox::ShowError(const QString& text) {
    // The program's title, not the executable's name the toolkit would give.
    QMessageBox::critical(parent_, ErrorBoxTitle(), text);
}

QString ErrorBoxTitle() {
    // The same in both languages, as the program's name is.
    return QStringLiteral("Ampernik , v.1.0");
}

void TCommandGuard::ReportCurrentException() noexcept {
    try {
        QString text;
        try {
            throw;
        } catch (const std::exception& e) {
            text = CoreTextToQString(e.what());
        } catch (...) {
            text = QCoreApplication::translate("TCommandGuard", "Nieznany błąd");
        }
        if (box_) box_->ShowError(text);
    } catch (...) {
        // Showing the error failed as well; nothing more can be done for this command.
    }
}

bool TCommandGuard::Run(const std::function<void()>& command) noexcept {
    try {
        ClearFpuErrors();
        command();
        return true;
    } catch (...) {
        ReportCurrentException();
        return false;
    }
}
