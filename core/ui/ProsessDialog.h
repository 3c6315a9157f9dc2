#pragma once

// Busy dialog with a title, a task line and a progress bar, shown while a
// long step runs on the user-interface thread. It blocks input to the other
// windows while shown and repaints at every progress step.

#include <QDialog>
#include <QString>

class QLabel;
class QProgressBar;

class IProcessDialog {
public:
    virtual ~IProcessDialog() = default;
    // Texts shown when no process runs (and after processEnd); the screen is not changed.
    virtual void DefaultState(const QString &aTitle, const QString &aTask) = 0;
    // Starts a process; a total below 1 means an unknown total.
    virtual void ProcessBegin(const QString &aTitle, const QString &aTask, int aTotal) = 0;
    // Reports progress; an empty task keeps the task line. Lets queued paint
    // and other non-input events run before it returns.
    virtual void ProcessUpdate(const QString &aTask, int aCurrent) = 0;
    // Ends the process: the default texts come back, position and maximum 0.
    virtual void processEnd(const QString &text) = 0;
};

class ProsessDialog : public QDialog, public IProcessDialog {
    Q_OBJECT

public:
    // Centred on owner's window when shown.
    explicit ProsessDialog(QWidget *owner = nullptr);
    ~ProsessDialog() override;

    void DefaultState(const QString &aTitle, const QString &aTask) override;
    void ProcessBegin(const QString &aTitle, const QString &aTask, int aTotal) override;
    void ProcessUpdate(const QString &aTask, int aCurrent) override;
    void processEnd(const QString &text) override;

    bool Busy() const { return FBusy; }
    bool UnknownTotal() const { return FUnknownTotal; }
    int Position() const { return FPosition; }
    int Maximum() const { return FMaximum; }
    QString Title() const;
    QString Task() const;

    QLabel *lbTitle = nullptr;
    QLabel *lbTask = nullptr;
    QProgressBar *pbProgress = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showProgress();

    bool FReady = false;
    bool FUnknownTotal = false;
    bool FBusy = false;
    int FPosition = 0;
    int FMaximum = 0;
    QString FDefault_Title;
    QString FDefault_Task;
};
