#pragma once

#include "mainwindow/WindowRoles.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class TF1;
class TIniOut;

// The column search window: a small tool window on top that lists, as the user types, the
// cells of one list column that begin with a text (or, for sizes and years, compare with a
// number). A click on a result selects and shows its line; a double click or Enter plays it.
class TSortF : public QWidget, public ColumnSearch {
    Q_OBJECT

public:
    // Searches the main window's list and selects and plays its lines; keeps its place and its
    // filter option in section [FilterView] of the settings file.
    TSortF(TF1& main, const QString& settingsFile);
    ~TSortF() override;

    // Opens the window on list column Column (0 the first); nothing with an empty list.
    void Execute(int Column) override;
    // Follows a change of the main list: closes on an empty list, else refreshes the results.
    void Update() override;
    // The column searched, its caption and the mode (0 text, 1 size, 2 year).
    int searchColumn() const { return column_; }
    QString searchCaption() const { return caption_; }
    int searchMode() const { return mode_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lists the cells of the searched column that match, with their files.
    void listMatches();
    // Finds the searched column again by its caption after the columns were rebuilt; closes
    // the window and gives false when no column has that caption any more.
    bool findSearchColumn();
    bool cellMatches(const QString& cell);
    void rewriteValueBox(qint64 value);
    // Selects the chosen result's line in the list and brings it into view.
    void showResultLine();
    // Plays the chosen result's file and comes back to the front.
    void playResult();

    // Each part carries its design name as object name: the settings store finds the filter
    // option by it, the tests find every part by it.
    QStackedWidget* pages_ = nullptr; // the text page and the number page
    QLineEdit* textBox_ = nullptr;
    QCheckBox* skipEmptyCells_ = nullptr;
    QLineEdit* valueBox_ = nullptr;
    QComboBox* operatorBox_ = nullptr;
    QListWidget* results_ = nullptr;
    QLabel* countLabel_ = nullptr;
    // For each result, at the same position, the full path of its file.
    QStringList resultFiles_;
    TF1& main_;
    TIniOut* settings_ = nullptr; // section [FilterView] of "Melvora.ini"

    int column_ = 0;
    QString caption_;
    int mode_ = 0;
    // The results follow their inputs only while set: from the first showing on, but for the
    // instant of a rewrite of the value box.
    bool refreshAllowed_ = false;
    // Opened and not closed since.
    bool open_ = false;
};
