#include "gui/StepsWindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>
#include <utility>

#include "results/StepPages.h"

QString StepHtml(const std::string& utf8) {
    const QString s = QString::fromStdString(utf8);
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'_' && i + 1 < s.size() && (s[i + 1].isLetterOrNumber())) {
            qsizetype end = i + 1;
            while (end < s.size() && (s[end].isLetterOrNumber() || s[end] == u',') &&
                   s[end].unicode() < 128)
                ++end;
            out += QStringLiteral("<sub>") + s.mid(i + 1, end - i - 1).toHtmlEscaped() +
                   QStringLiteral("</sub>");
            i = end - 1;
            continue;
        }
        out += QString(c).toHtmlEscaped();
    }
    return out;
}

TStepsWindow::TStepsWindow(QWidget* parent, TEditor& ed, TWorkedSolution w)
    : QDialog(parent), ed_(ed), loops_(w) {
    setObjectName(QStringLiteral("StepsWindow"));
    setWindowTitle(tr("Krok po kroku"));
    setModal(true);
    resize(640, 520);
    auto* layout = new QVBoxLayout(this);
    MethodC = new QComboBox(this);
    MethodC->setObjectName(QStringLiteral("StepMethodC"));
    MethodC->addItem(tr("Metoda oczkowa"));
    MethodC->addItem(tr("Metoda potencjałów węzłowych"));
    layout->addWidget(MethodC);
    TitleL = new QLabel(this);
    TitleL->setObjectName(QStringLiteral("StepTitleL"));
    QFont f = TitleL->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    TitleL->setFont(f);
    layout->addWidget(TitleL);
    TextT = new QTextBrowser(this);
    TextT->setObjectName(QStringLiteral("StepTextT"));
    layout->addWidget(TextT, 1);
    auto* row = new QHBoxLayout;
    CounterL = new QLabel(this);
    CounterL->setObjectName(QStringLiteral("StepCounterL"));
    row->addWidget(CounterL);
    row->addStretch(1);
    BackB = new QPushButton(tr("Wstecz"), this);
    BackB->setObjectName(QStringLiteral("StepBackB"));
    NextB = new QPushButton(tr("Dalej"), this);
    NextB->setObjectName(QStringLiteral("StepNextB"));
    CloseB = new QPushButton(tr("Zamknij"), this);
    CloseB->setObjectName(QStringLiteral("StepCloseB"));
    for (QPushButton* b : {BackB, NextB, CloseB}) row->addWidget(b);
    layout->addLayout(row);
    connect(BackB, &QPushButton::clicked, this, [this] { Back(); });
    connect(NextB, &QPushButton::clicked, this, [this] { Next(); });
    connect(CloseB, &QPushButton::clicked, this, &QDialog::accept);
    TextT->setOpenLinks(false);
    connect(TextT, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.scheme() == QStringLiteral("item")) steps_->Focus(url.path().toInt());
    });
    NextB->setDefault(true);
    steps_ = std::make_unique<TStepThrough>(ed, std::move(w));
    connect(MethodC, &QComboBox::currentIndexChanged, this, [this](int i) { ChooseMethod(i); });
    ShowStep();
}

void TStepsWindow::ChooseMethod(int index) {
    if (index == 0) {
        steps_->Restart(loops_);
        ShowStep();
        return;
    }
    try {
        steps_->Restart(NodalStepsFor(ed_));
        ShowStep();
    } catch (const std::exception& e) {
        // A circuit the nodal solve refuses stays on the loop path, saying why.
        const QSignalBlocker block(MethodC);
        MethodC->setCurrentIndex(0);
        steps_->Restart(loops_);
        ShowStep();
        TextT->setHtml(QStringLiteral("<p><b>") + StepHtml(e.what()) + QStringLiteral("</b></p>") +
                       TextT->toHtml());
    }
}

TStepsWindow::~TStepsWindow() = default;

void TStepsWindow::Next() {
    steps_->Next();
    ShowStep();
}

void TStepsWindow::Back() {
    steps_->Back();
    ShowStep();
}

void TStepsWindow::ShowStep() {
    const TWorkedStep& st = steps_->Step();
    TitleL->setText(QString::fromStdString(st.Title));
    CounterL->setText(tr("Krok %1 z %2").arg(steps_->Current() + 1).arg(steps_->Count()));
    // The steps' numbers with the decimal separator of the rest of the window.
    const auto shown = [this](const std::string& utf8) {
        return StepHtml(StepDecimals(utf8, ed_.NumberFormat));
    };
    QString html;
    for (const std::string& n : st.Notes)
        html += QStringLiteral("<p style=\"color:#404040\"><i>") + shown(n) +
                QStringLiteral("</i></p>");
    for (std::size_t k = 0; k < st.Items.size(); ++k) {
        const TStepItem& it = st.Items[k];
        html += QStringLiteral("<p>");
        // What names a branch, loop or node is a link that shows it alone on the board.
        if (it.Branch >= 0 || it.Loop >= 0 || it.Point >= 0)
            html +=
                QStringLiteral("<a href=\"item:%1\">%2</a> ").arg(k).arg(QStringLiteral("&#9656;"));
        QStringList parts;
        // Equations and checks say whose they are, as on the report's pages.
        const bool tagged = (st.Kind == TStepKind::Equations || st.Kind == TStepKind::Checks) &&
                            !it.Label.empty() && !it.Symbolic.empty();
        if (!it.Symbolic.empty())
            parts << shown((tagged ? it.Label + ": " : std::string()) + it.Symbolic);
        if (!it.Numeric.empty()) {
            QString numeric = shown(it.Numeric);
            // A short fraction beside its decimal, where the text does not give it already.
            if (it.Exact.find('/') != std::string::npos &&
                it.Text.find(it.Exact) == std::string::npos && it.Exact.size() <= 24)
                numeric += QStringLiteral(" &nbsp;(= ") + shown(it.Exact) + QStringLiteral(")");
            parts << QStringLiteral("<span style=\"color:#0000c0\">") + numeric +
                         QStringLiteral("</span>");
        }
        if (!it.Text.empty()) parts << shown(it.Text);
        html += parts.join(QStringLiteral("<br>"));
        html += QStringLiteral("</p>");
    }
    TextT->setHtml(html);
    BackB->setEnabled(steps_->CanBack());
    NextB->setEnabled(steps_->CanNext());
}
