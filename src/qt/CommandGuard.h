#pragma once
// The application's general error handler. Every user command runs through Run: the FPU flags
// are cleared first, and an error the command ends with is shown in an error box instead of
// escaping into the Qt event loop. The program then goes on with the next event.
#include <QString>
#include <functional>
#include <string>

class QWidget;

// Where the error texts go. The window gives a message box; tests give a recorder.
class IErrorBox {
public:
    virtual ~IErrorBox() = default;
    virtual void ShowError(const QString& text) = 0;
};

// The error box of the desktop: a critical message box with the application's title.
class TMessageErrorBox : public IErrorBox {
public:
    explicit TMessageErrorBox(QWidget* parent = nullptr) : parent_(parent) {}
    void ShowError(const QString& text) override;

private:
    QWidget* parent_;
};

// The caption of the error boxes: the program's title.
QString ErrorBoxTitle();

// Texts of the core are UTF-8 (messages) or Windows-1250 (names, drawn texts); an error text may
// carry either, so bytes that are no valid UTF-8 are read as Windows-1250.
QString CoreTextToQString(const std::string& text);

class TCommandGuard {
public:
    explicit TCommandGuard(IErrorBox* box) : box_(box) {}
    void SetErrorBox(IErrorBox* box) { box_ = box; }
    IErrorBox* ErrorBox() const { return box_; }

    // Runs the command; true when it ended without an error.
    bool Run(const std::function<void()>& command) noexcept;

    // Shows the text of the exception in flight (called inside a catch block).
    void ReportCurrentException() noexcept;

private:
    IErrorBox* box_;
};
