#pragma once

#include "ModuleDialog.h"

#include <QStringList>

class QCheckBox;
class QFileDialog;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QToolButton;

namespace pellory {

// The song list dialog: the user chooses the fields of a song list, their order, the
// separator, the tag version, the target file and whether to append. It keeps these choices
// and writes no file.
class TDBF : public ModuleDialog {
    Q_OBJECT

public:
    explicit TDBF(QWidget* owner);

    void Execute(const QStringList& Files);

    QGroupBox* GroupBox1;
    QListWidget* chlist;
    QToolButton *SpeedButton2, *SpeedButton3, *CheckItAll, *UnCheckItAll;
    QGroupBox* GroupBox2;
    QRadioButton *Tabulator, *inytext;
    QLineEdit* initextstr;
    QGroupBox* DTag;
    QGroupBox* GroupBox3;
    QLineEdit* Path;
    QToolButton* SpeedButton1;
    QCheckBox* nd;
    QFileDialog* sd;
    QPushButton *SaveBtn, *BitBtn2;

private:
    void SaveBtnClick();
    void Saveas();
    void moveSelected(int step);
    void checkAll(bool checked);

    QString chosen_; // the file chosen in sd during this call
};

} // namespace pellory
