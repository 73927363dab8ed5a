#pragma once

#include "ModuleDialog.h"

#include <QStringList>

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace pellory {

// Moves each file into a subfolder of its own folder named after one tag field.
class TSDirF : public ModuleDialog {
    Q_OBJECT

public:
    explicit TSDirF(QWidget* owner);

    void Execute(const QStringList& Files);

    QGroupBox* GroupBox1;
    QRadioButton *interpret, *album, *komentar, *rok, *zaner;
    QRadioButton *autor, *povinterpret, *autorprav, *encoder, *url;
    QGroupBox* GroupBox4;
    QRadioButton *tv1, *tv2;
    QLabel* Label3;
    QLineEdit* nz;
    QPushButton *SaveBtn, *cancelB;

protected:
    void settingsLoaded() override;
    void writeOwnSettings() override;
    void showEvent(QShowEvent* event) override;

private:
    void SaveBtnClick();
    void cancelBClick();
    void tv1Click();
    void tv2Click();
    void enableTag2Choices(bool enabled);
    // The chosen field's text of the file's source tag; nullopt when the tag cannot be read.
    std::optional<QString> chosenField(const QString& file);

    QStringList oldNames_;
    QStringList newNames_;
};

} // namespace pellory
