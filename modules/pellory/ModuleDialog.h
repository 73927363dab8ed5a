#pragma once

#include "ModuleBox.h"

#include <QAbstractButton>
#include <QDialog>
#include <QStringList>

class TIniOut;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pellory {

// A widget with the component name the settings store and the tests find it by.
template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// What every dialog of the module shares: a fixed-size dialog over the program's window; its
// settings kept through its TIniOut in the program folder's "PELLORY.INI", loaded before it
// shows and saved when it closes, with a box when the file cannot be written; Esc pressing
// its cancel button; and clicks whose failures go to the module's box, never to the program.
class ModuleDialog : public QDialog {
    Q_OBJECT

public:
    // Loads the settings and shows the dialog modally.
    int showModal();

protected:
    ModuleDialog(QWidget* owner, const QString& name, const QString& caption,
                 const QString& settingsName, const QStringList& settingItems);

    TIniOut* settings() const { return settings_; }
    // For settings beside the items: read after the items are loaded, written before they are
    // saved.
    virtual void settingsLoaded() {}
    virtual void writeOwnSettings() {}

    // The buttons "Uložiť" (the default one) and "Zrušiť" (pressed by Esc; the close box only
    // closes), named for the settings and the tests, at the right of their row.
    struct Buttons {
        QPushButton* save;
        QPushButton* cancel;
        QHBoxLayout* row;
    };
    Buttons makeButtons(const char* saveName, const char* cancelName);

    // For the dialogs that make file or folder names: the field for what replaces the
    // characters a name cannot hold ("nz", "_" at first) beside its label ("Label3"), and the
    // box for a pattern or replacement that cannot be used.
    struct ReplacementField {
        QLabel* label;
        QLineEdit* edit;
        QHBoxLayout* row;
    };
    ReplacementField makeReplacementField(QWidget* parent);
    void refuseNamingData();

    // "Zrušiť": marks the call cancelled and closes the window. A run over the files notices
    // it after the file at hand.
    void cancel();
    bool cancelled() const { return cancelled_; }

    // Marks a run over the files while it lasts: closing the window meanwhile (its close box,
    // Alt+F4) cancels as "Zrušiť" does, instead of hiding it while the run goes on.
    class RunScope {
    public:
        explicit RunScope(ModuleDialog& dialog) : dialog_(dialog) { dialog_.running_ = true; }
        ~RunScope() { dialog_.running_ = false; }
        RunScope(const RunScope&) = delete;
        RunScope& operator=(const RunScope&) = delete;

    private:
        ModuleDialog& dialog_;
    };

    // Connects a button's click to work that must not throw into the program.
    template <typename Work> void onClick(QAbstractButton* button, Work work) {
        connect(button, &QAbstractButton::clicked, this, [work] { guarded(work); });
    }

    void done(int result) override;
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void saveSettings();

    TIniOut* settings_;
    QPushButton* cancelButton_ = nullptr;
    bool settingsOpen_ = false;
    bool cancelled_ = false;
    bool running_ = false;
};

} // namespace pellory
