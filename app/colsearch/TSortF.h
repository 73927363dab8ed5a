#pragma once

#include "state/WindowRoles.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class TIniOut;

// The column search window: a small tool window on top that lists, as the user types, the
// cells of one list column that begin with a text (or, for sizes and years, compare with a
// number). A click on a result selects and shows its line; a double click or Enter plays it.
class TSortF : public QWidget, public ColumnSearch {
    Q_OBJECT

public:
    explicit TSortF(QWidget* parent = nullptr);
    ~TSortF() override;

    // Opens the window on list column Column (0 the first); nothing with an empty list.
    void Execute(int Column) override;
    // Follows a change of the main list: closes on an empty list, else refreshes the results.
    void Update() override;
    // Computes the results.
    void ReadList();

    QStackedWidget* nbook = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QCheckBox* Filter = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QWidget* Panel3 = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* oper = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* lbox = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    // For each result, at the same position, the full path of its file.
    QStringList nbox;
    TIniOut* init = nullptr;

    void Edit1Change();
    void lboxClick();
    void lboxDblClick();
    void lboxKeyPress(int key);
    void BitBtn1Click();

    // The column searched, its caption and the mode (0 text, 1 size, 2 year).
    int searchColumn() const { return SearchColumn; }
    QString searchCaption() const { return SearchCaption; }
    int searchMode() const { return SearchMode; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Finds the searched column again by its caption after the columns were rebuilt; closes
    // the window and gives false when no column has that caption any more.
    bool findSearchColumn();
    bool cellMatches(const QString& cell);
    void rewriteValueBox(qint64 value);

    int SearchColumn = 0;
    QString SearchCaption;
    int SearchMode = 0;
    bool RefreshAllowed = false;
    bool SearchShown = false;
};

// The one window, created by the program entry; set while it exists.
extern TSortF* SortF;
