/*
 * A small, always-on-top tool window that searches one column of the main window's file list.
 * Execute picks the column and shows a text page, or for the size and year columns a value page
 * with an operator. Each edit reruns listMatches, which passes every line through cellMatches and
 * keeps each hit's file name in resultFiles_, in step with the result rows. Choosing a result
 * selects its file's line in the main list; a double click or Enter plays it. After a column
 * rebuild the column is found again by caption, and the window closes when the column is gone or
 * the list is empty.
 */
#include "colsearch/TSortF.h"

#include "colsearch/ColumnMatch.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/TF1.h"

#include "CaughtException.h"
#include "iniout/TIniOut.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kSizeCaption = QStringLiteral("Veľkosť");
const QString kYearCaption = QStringLiteral("Rok");

QAbstractItemView* shownView(FileListView* list) {
    return qobject_cast<QAbstractItemView*>(list->currentView());
}

} // namespace

// The destructor calls back into main_, so this window must be freed while the main window still
// exists.
TSortF::TSortF(TF1& main, const QString& settingsFile)
    : QWidget(&main, Qt::Tool | Qt::WindowStaysOnTopHint), main_(main) {
    setObjectName(QStringLiteral("SortF"));
    setWindowTitle(QStringLiteral("SortF"));
    resize(298, 295);

    // Page 0 holds the text search and page 1 the value search; Execute picks the page by mode_.
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("nbook"));

    auto* textPage = new QWidget;
    textPage->setObjectName(QStringLiteral("Text"));
    auto* textLabel = new QLabel(QStringLiteral("Hľadaný text:"), textPage);
    textLabel->setObjectName(QStringLiteral("Label1"));
    textBox_ = new QLineEdit(textPage);
    textBox_->setObjectName(QStringLiteral("Edit1"));
    skipEmptyCells_ = new QCheckBox(QStringLiteral("Filter"), textPage);
    skipEmptyCells_->setObjectName(QStringLiteral("Filter"));
    auto* textLayout = new QVBoxLayout(textPage);
    textLayout->setContentsMargins(2, 2, 2, 2);
    textLayout->addWidget(textLabel);
    textLayout->addWidget(textBox_);
    textLayout->addWidget(skipEmptyCells_);
    pages_->addWidget(textPage);

    auto* numberPage = new QWidget;
    numberPage->setObjectName(QStringLiteral("Veľkosť"));
    auto* valueLabel = new QLabel(QStringLiteral("Hodnota:"), numberPage);
    valueLabel->setObjectName(QStringLiteral("Label3"));
    valueBox_ = new QLineEdit(numberPage);
    valueBox_->setObjectName(QStringLiteral("Edit2"));
    auto* operatorPanel = new QWidget(numberPage);
    operatorPanel->setObjectName(QStringLiteral("Panel3"));
    auto* operatorLabel = new QLabel(QStringLiteral("Operátor:"), operatorPanel);
    operatorLabel->setObjectName(QStringLiteral("Label4"));
    operatorBox_ = new QComboBox(operatorPanel);
    operatorBox_->setObjectName(QStringLiteral("oper"));
    // The item order must follow CompareOp, because the current index is passed to CompareNum as
    // the operator.
    operatorBox_->addItems({QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("=")});
    auto* operLayout = new QVBoxLayout(operatorPanel);
    operLayout->setContentsMargins(0, 0, 0, 0);
    operLayout->addWidget(operatorLabel);
    operLayout->addWidget(operatorBox_);
    auto* valueLayout = new QVBoxLayout;
    valueLayout->addWidget(valueLabel);
    valueLayout->addWidget(valueBox_);
    auto* numberLayout = new QHBoxLayout(numberPage);
    numberLayout->setContentsMargins(2, 2, 2, 2);
    numberLayout->addLayout(valueLayout, 1);
    numberLayout->addWidget(operatorPanel);
    pages_->addWidget(numberPage);
    // The design's sizes, or more where a larger font needs it.
    operatorPanel->setFixedWidth(std::max(64, operatorPanel->sizeHint().width()));
    pages_->setFixedHeight(std::max(65, pages_->sizeHint().height()));

    auto* rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("Bevel1"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    auto* resultsLabel = new QLabel(QStringLiteral("&Výsledok hľadania:"), this);
    resultsLabel->setObjectName(QStringLiteral("Label2"));
    results_ = new QListWidget(this);
    results_->setObjectName(QStringLiteral("lbox"));
    results_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The filter lets Enter on a result play it (see eventFilter).
    results_->installEventFilter(this);
    resultsLabel->setBuddy(results_);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("Panel1"));
    countLabel_ = new QLabel(QStringLiteral("Počet:"), bottom);
    countLabel_->setObjectName(QStringLiteral("Label5"));
    countLabel_->setTextFormat(Qt::PlainText);
    auto* cancelButton = new QPushButton(QStringLiteral("Zrušiť"), bottom);
    cancelButton->setObjectName(QStringLiteral("BitBtn1"));
    cancelButton->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    auto* panelLayout = new QHBoxLayout(bottom);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->addWidget(countLabel_, 1);
    panelLayout->addWidget(cancelButton);
    bottom->setFixedHeight(std::max(33, bottom->sizeHint().height()));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(pages_);
    layout->addWidget(rule);
    layout->addWidget(resultsLabel);
    layout->addWidget(results_, 1);
    layout->addWidget(bottom);

    // Every edit, operator change or checkbox toggle refills the results at once.
    connect(textBox_, &QLineEdit::textChanged, this, &TSortF::listMatches);
    connect(valueBox_, &QLineEdit::textChanged, this, &TSortF::listMatches);
    connect(operatorBox_, &QComboBox::currentIndexChanged, this, &TSortF::listMatches);
    connect(skipEmptyCells_, &QCheckBox::toggled, this, &TSortF::listMatches);
    // The arrow keys move the result as a click does.
    connect(results_, &QListWidget::currentRowChanged, this, &TSortF::showResultLine);
    // A click on the row that is already current changes no row, so itemClicked covers that case.
    connect(results_, &QListWidget::itemClicked, this, &TSortF::showResultLine);
    connect(results_, &QListWidget::itemDoubleClicked, this, [this] {
        showResultLine();
        if (main_.listView()->model()->lineCount() > 0)
            playResult();
    });
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);

    // Registers this window with the main window; the destructor calls Detach with it.
    main_.SetColumnSearch(this);
    // The columns may be rebuilt under an open window (the settings dialog).
    connect(main_.listView()->model(), &FileListModel::columnsRebuilt, this, [this] {
        if (open_)
            findSearchColumn();
    });

    // The settings listed here are loaded at once and saved again in the destructor.
    settings_ = new TIniOut(this);
    settings_->setObjectName(QStringLiteral("init"));
    settings_->setItems({
        QStringLiteral("SortF;Left;100;FilterView;Left;1;0"),
        QStringLiteral("SortF;Top;100;FilterView;Top;1;0"),
        QStringLiteral("SortF;Width;300;FilterView;Width;1;0"),
        QStringLiteral("SortF;Height;300;FilterView;Height;1;0"),
        QStringLiteral("Filter;Checked;True;FilterView;ExtFilter;1;0"),
    });
    settings_->setFileName(settingsFile);
    settings_->Load();
}

TSortF::~TSortF() {
    try {
        settings_->Save();
    } catch (...) {
        // The program is ending; a settings file that cannot be written loses these keys only.
        warnCaught(Q_FUNC_INFO);
    }
    main_.Detach(this);
}

void TSortF::Execute(int Column) {
    const FileListModel* model = main_.listView()->model();
    // An empty list, or a column outside 0 to columnTotal() - 2, leaves the window as it is. The
    // last column is never searched: with 8 columns, only 0 to 6 are accepted.
    if (model->lineCount() == 0 || Column < 0 || Column >= model->columnTotal() - 1)
        return;
    {
        // Blocked so that the clearing does not run listMatches against the previous column's
        // caption; listMatches runs once below, after column_ and caption_ are set.
        const QSignalBlocker block1(textBox_);
        const QSignalBlocker block2(valueBox_);
        textBox_->clear();
        valueBox_->clear();
    }
    caption_ = model->column(Column).caption;
    setWindowTitle(QStringLiteral("Vyhľadávanie - ") + caption_);
    // Mode 1 is the size column and 2 the year column, both searched by value; any other caption
    // gives mode 0, a text search.
    mode_ = caption_ == kSizeCaption ? 1 : caption_ == kYearCaption ? 2 : 0;
    column_ = Column;
    open_ = true;
    // If the window was hidden, show() then sends showEvent, which resets the operator and refills
    // once more.
    listMatches();
    show();
    raise();
    activateWindow();
    if (mode_ == 0) {
        pages_->setCurrentIndex(0);
        textBox_->setFocus();
    } else {
        pages_->setCurrentIndex(1);
        valueBox_->setFocus();
    }
}

// Refilling only while open_ is set keeps a closed window from walking the list.
void TSortF::Update() {
    if (main_.listView()->model()->lineCount() == 0) {
        close();
        return;
    }
    if (open_)
        listMatches();
}

// Keeps column_ while it still carries caption_; otherwise looks the caption up again after the
// columns changed. When no column has that caption, it closes the window and returns false, which
// stops listMatches.
bool TSortF::findSearchColumn() {
    const FileListModel* model = main_.listView()->model();
    const int columns = model->columnTotal() - 1;
    if (column_ >= 0 && column_ < columns && model->column(column_).caption == caption_)
        return true;
    const int column = model->columnOf(caption_);
    if (column >= 0) {
        column_ = column;
        return true;
    }
    close();
    return false;
}

// refreshAllowed_ is false while the text is set, so the resulting textChanged does not start
// listMatches inside the running one; end(false) puts the cursor after the text without a
// selection.
void TSortF::rewriteValueBox(qint64 value) {
    refreshAllowed_ = false;
    valueBox_->setText(FormatSizeValue(value));
    valueBox_->end(false);
    refreshAllowed_ = true;
}

bool TSortF::cellMatches(const QString& cell) {
    if (mode_ == 0) {
        if (skipEmptyCells_->isChecked() && cell.isEmpty())
            return false;
        return TextMatches(cell, textBox_->text());
    }
    // The value is read again for each line: the size box may have been rewritten meanwhile.
    const QString value = valueBox_->text();
    const bool match = CompareNum(value, cell, operatorBox_->currentIndex());
    // For the size column, each line whose value and cell both read as numbers, with the cell not
    // 0, writes the value back in the box's grouped form.
    if (mode_ == 1 && !value.isEmpty()) {
        const std::optional<qint64> a = DisplayNumberOf(value);
        const std::optional<qint64> b = DisplayNumberOf(cell);
        if (a && b && *b != 0)
            rewriteValueBox(*a);
    }
    return match;
}

void TSortF::listMatches() {
    // This refuses to run during a value rewrite or once the column is gone.
    if (!refreshAllowed_ || !findSearchColumn())
        return;
    main_.SetReady(false);
    const FileListModel* model = main_.listView()->model();
    QStringList cells;
    // resultFiles_[i] is the file of result row i; showResultLine depends on the two staying in
    // step.
    resultFiles_.clear();
    for (int line = 0; line < model->lineCount(); ++line) {
        const QString cell = model->cellText(line, column_);
        if (!cellMatches(cell))
            continue;
        cells.append(cell);
        resultFiles_.append(model->fileNameOf(line));
    }
    {
        // A refill is no click on a result.
        const QSignalBlocker block(results_);
        results_->clear();
        results_->addItems(cells);
    }
    countLabel_->setText(QStringLiteral("Počet: ") + QString::number(cells.size()));
    main_.SetReady(true);
}

// The line is looked up by file name when the result is chosen, so it does not depend on the line
// number the file had at search time.
void TSortF::showResultLine() {
    main_.SetReady(false);
    FileListView* list = main_.listView();
    const int result = results_->currentRow();
    const bool chosen =
        result >= 0 && result < resultFiles_.size() && results_->item(result)->isSelected();
    if (!chosen || list->model()->lineCount() == 0) {
        main_.SetReady(true);
        return;
    }
    list->clearSelection();
    const int line = list->model()->lineOfFile(resultFiles_[result]);
    if (line >= 0) {
        list->setSelected(line, true);
        const QModelIndex index = list->model()->index(line, 0);
        // NoUpdate makes the line current without touching the selection made just above.
        list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        // Brought to about the middle when near or beyond an edge.
        if (QAbstractItemView* view = shownView(list)) {
            const int top = view->visualRect(index).top();
            const int height = view->viewport()->height();
            // Example: in a viewport 400 high, a row whose top is at 370 (above 360) or at 10
            // (below 20) is centred, and one at 100 stays where it is.
            if (top > height - 40 || top < 20)
                view->scrollTo(index, QAbstractItemView::PositionAtCenter);
        }
    }
    main_.SetReady(true);
}

void TSortF::playResult() {
    // Plays through the main window's action, then makes this window active again, so its keys
    // stay with the results.
    main_.action(QStringLiteral("PlayX"))->trigger();
    activateWindow();
}

void TSortF::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only a show that the program asks for resets the operator to ">" and refills; a spontaneous
    // one from the window system changes nothing.
    if (event->spontaneous())
        return;
    refreshAllowed_ = true;
    operatorBox_->setCurrentIndex(0);
    listMatches();
}

void TSortF::closeEvent(QCloseEvent* event) {
    // With open_ false, Update and a column rebuild no longer refill the results.
    open_ = false;
    QWidget::closeEvent(event);
}

void TSortF::keyPressEvent(QKeyEvent* event) {
    // Esc presses the cancel button wherever the focus is in the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TSortF::eventFilter(QObject* watched, QEvent* event) {
    // Enter on a result plays it; the arrow keys have chosen it already.
    if (watched == results_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The filter passes on the base result, so the key still reaches the list after the result
        // plays.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            playResult();
    }
    return QWidget::eventFilter(watched, event);
}
