#pragma once

#include "ModuleDialog.h"
#include "logic/RenameRun.h"

#include "Records.h"

#include <QStringList>

#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QStackedWidget;

namespace pellory {

class ClickLabel;
class ElidedLabel;

// Renames files after a pattern filled from their ID3v1 or ID3v2 tag, in their own folders,
// with the extension ".mp3"; the program's list follows the renames.
class TFileNamerF : public ModuleDialog {
    Q_OBJECT

public:
    // asker: the overwrite question; the shared window when none is given.
    explicit TFileNamerF(QWidget* owner, std::unique_ptr<OverwriteAsker> asker = {});
    ~TFileNamerF() override;

    // The whole operation over the given files, reported to the program when it ends.
    void Execute(const QStringList& Files);

    QLineEdit* Fname;
    QLabel* Label1;
    ClickLabel *Lab1, *lab2, *lab3, *lab4, *lab5, *lab6, *Label4;
    QGroupBox* DTag;
    ClickLabel *StaticText1, *StaticText2, *Label5;
    QLabel* Label3;
    QLineEdit* nz;
    QPushButton *SaveBtn, *cancelB;
    QStackedWidget* nbook;
    QLabel* Label2;
    ElidedLabel *FileN, *Filen1;
    QProgressBar* pbar;

private:
    bool GetFilename(const QString& path, QString& name);
    bool RenFile(const QString& Old, QString& newPath);
    void Run();
    void SaveBtnClick();
    void cancelBClick();
    void QuickAdd(QObject* sender);

    std::unique_ptr<OverwriteAsker> asker_;
    std::optional<RenameRun> renames_;
    QStringList oldNames_;
    QStringList newNames_;
    TTag1Rec tag1_{};
    TTag2Rec tag2_{};
    bool stopped_ = false;
};

} // namespace pellory
