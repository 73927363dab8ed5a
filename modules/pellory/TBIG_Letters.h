#pragma once

#include "ModuleDialog.h"

#include "Records.h"

#include <QStringList>

class QCheckBox;
class QGroupBox;
class QProgressBar;

namespace pellory {

// Changes the letter case of the chosen fields of the ID3v1 tag, the ID3v2 tag or both, in
// one of four modes; the program re-reads the files afterwards.
class TBIG_Letters : public ModuleDialog {
    Q_OBJECT

public:
    explicit TBIG_Letters(QWidget* owner);

    void Execute(const QStringList& Files);

    QGroupBox* GroupBox1;
    QCheckBox *ns, *p, *a, *k;
    QGroupBox* GroupBox2;
    QCheckBox *pi, *ap, *u, *e;
    QGroupBox* sn;
    QGroupBox* GroupBox3;
    QCheckBox *tv1, *tv2;
    QProgressBar* PB;
    QPushButton *Savebtn, *BitBtn4;

private:
    void SaveBtnClick();
    void BitBtn2Click();
    bool choicesChecked();
    int mode() const;
    // Handles one tag of one file; false when the user said No to a question.
    template <typename Record> bool changeTag(const QString& file, Record& tag);

    QStringList files_;
    QStringList rewritten_;
    bool stopped_ = false;
};

} // namespace pellory
