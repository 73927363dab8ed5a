#include "colsearch/TSortF.h"

#include "colsearch/ColumnMatch.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/TF1.h"
#include "state/MainState.h"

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

TSortF* SortF = nullptr;

namespace {

const QString kSizeCaption = QStringLiteral("Veľkosť");
const QString kYearCaption = QStringLiteral("Rok");

QAbstractItemView* shownView(FileListView* list) {
    return qobject_cast<QAbstractItemView*>(list->currentView());
}

} // namespace

TSortF::TSortF(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    SortF = this;
    setObjectName(QStringLiteral("SortF"));
    setWindowTitle(QStringLiteral("SortF"));
    resize(298, 295);

    nbook = new QStackedWidget(this);
    nbook->setObjectName(QStringLiteral("nbook"));
    nbook->setFixedHeight(65);

    auto* textPage = new QWidget;
    textPage->setObjectName(QStringLiteral("Text"));
    Label1 = new QLabel(QStringLiteral("Hľadaný text:"), textPage);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(textPage);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Filter = new QCheckBox(QStringLiteral("Filter"), textPage);
    Filter->setObjectName(QStringLiteral("Filter"));
    auto* textLayout = new QVBoxLayout(textPage);
    textLayout->setContentsMargins(2, 2, 2, 2);
    textLayout->addWidget(Label1);
    textLayout->addWidget(Edit1);
    textLayout->addWidget(Filter);
    nbook->addWidget(textPage);

    auto* numberPage = new QWidget;
    numberPage->setObjectName(QStringLiteral("Veľkosť"));
    Label3 = new QLabel(QStringLiteral("Hodnota:"), numberPage);
    Label3->setObjectName(QStringLiteral("Label3"));
    Edit2 = new QLineEdit(numberPage);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Panel3 = new QWidget(numberPage);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedWidth(64);
    Label4 = new QLabel(QStringLiteral("Operátor:"), Panel3);
    Label4->setObjectName(QStringLiteral("Label4"));
    oper = new QComboBox(Panel3);
    oper->setObjectName(QStringLiteral("oper"));
    oper->addItems({QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("=")});
    auto* operLayout = new QVBoxLayout(Panel3);
    operLayout->setContentsMargins(0, 0, 0, 0);
    operLayout->addWidget(Label4);
    operLayout->addWidget(oper);
    auto* valueLayout = new QVBoxLayout;
    valueLayout->addWidget(Label3);
    valueLayout->addWidget(Edit2);
    auto* numberLayout = new QHBoxLayout(numberPage);
    numberLayout->setContentsMargins(2, 2, 2, 2);
    numberLayout->addLayout(valueLayout, 1);
    numberLayout->addWidget(Panel3);
    nbook->addWidget(numberPage);

    auto* Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Label2 = new QLabel(QStringLiteral("&Výsledok hľadania:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    lbox = new QListWidget(this);
    lbox->setObjectName(QStringLiteral("lbox"));
    lbox->setSelectionMode(QAbstractItemView::SingleSelection);
    lbox->installEventFilter(this);
    Label2->setBuddy(lbox);

    auto* Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(33);
    Label5 = new QLabel(QStringLiteral("Počet:"), Panel1);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setTextFormat(Qt::PlainText);
    BitBtn1 = new QPushButton(QStringLiteral("Zrušiť"), Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    auto* panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->addWidget(Label5, 1);
    panelLayout->addWidget(BitBtn1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(nbook);
    layout->addWidget(Bevel1);
    layout->addWidget(Label2);
    layout->addWidget(lbox, 1);
    layout->addWidget(Panel1);

    connect(Edit1, &QLineEdit::textChanged, this, &TSortF::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TSortF::Edit1Change);
    connect(oper, &QComboBox::currentIndexChanged, this, &TSortF::Edit1Change);
    connect(Filter, &QCheckBox::toggled, this, &TSortF::Edit1Change);
    // The arrow keys move the result as a click does.
    connect(lbox, &QListWidget::currentRowChanged, this, &TSortF::lboxClick);
    connect(lbox, &QListWidget::itemClicked, this, &TSortF::lboxClick);
    connect(lbox, &QListWidget::itemDoubleClicked, this, &TSortF::lboxDblClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TSortF::BitBtn1Click);

    if (F1) {
        F1->SetColumnSearch(this);
        // The columns may be rebuilt under an open window (the settings dialog).
        connect(F1->listView()->model(), &FileListModel::columnsRebuilt, this, [this] {
            if (SearchShown)
                findSearchColumn();
        });
    }

    init = new TIniOut(this);
    init->setObjectName(QStringLiteral("init"));
    init->setItems({
        QStringLiteral("SortF;Left;100;FilterView;Left;1;0"),
        QStringLiteral("SortF;Top;100;FilterView;Top;1;0"),
        QStringLiteral("SortF;Width;300;FilterView;Width;1;0"),
        QStringLiteral("SortF;Height;300;FilterView;Height;1;0"),
        QStringLiteral("Filter;Checked;True;FilterView;ExtFilter;1;0"),
    });
    init->setFileName(ProgramDir + QStringLiteral("Melvora.ini"));
    init->Load();
}

TSortF::~TSortF() {
    try {
        init->Save();
    } catch (...) {
        // The program is ending; a settings file that cannot be written loses these keys only.
        warnCaught(Q_FUNC_INFO);
    }
    if (F1)
        F1->Detach(this);
    if (SortF == this)
        SortF = nullptr;
}

void TSortF::Execute(int Column) {
    if (!F1)
        return;
    const FileListModel* model = F1->listView()->model();
    if (model->lineCount() == 0 || Column < 0 || Column >= model->columnTotal() - 1)
        return;
    {
        const QSignalBlocker block1(Edit1);
        const QSignalBlocker block2(Edit2);
        Edit1->clear();
        Edit2->clear();
    }
    SearchCaption = model->column(Column).caption;
    setWindowTitle(QStringLiteral("Vyhľadávanie - ") + SearchCaption);
    SearchMode = SearchCaption == kSizeCaption ? 1 : SearchCaption == kYearCaption ? 2 : 0;
    SearchColumn = Column;
    SearchShown = true;
    ReadList();
    show();
    raise();
    activateWindow();
    if (SearchMode == 0) {
        nbook->setCurrentIndex(0);
        Edit1->setFocus();
    } else {
        nbook->setCurrentIndex(1);
        Edit2->setFocus();
    }
}

void TSortF::Update() {
    if (!F1 || F1->listView()->model()->lineCount() == 0) {
        close();
        return;
    }
    if (SearchShown)
        ReadList();
}

void TSortF::Edit1Change() {
    ReadList();
}

bool TSortF::findSearchColumn() {
    const FileListModel* model = F1->listView()->model();
    const int columns = model->columnTotal() - 1;
    if (SearchColumn >= 0 && SearchColumn < columns &&
        model->column(SearchColumn).caption == SearchCaption)
        return true;
    const int column = model->columnOf(SearchCaption);
    if (column >= 0) {
        SearchColumn = column;
        return true;
    }
    close();
    return false;
}

void TSortF::rewriteValueBox(qint64 value) {
    RefreshAllowed = false;
    Edit2->setText(FormatSizeValue(value));
    Edit2->end(false);
    RefreshAllowed = true;
}

bool TSortF::cellMatches(const QString& cell) {
    if (SearchMode == 0) {
        if (Filter->isChecked() && cell.isEmpty())
            return false;
        return TextMatches(cell, Edit1->text());
    }
    // The value is read again for each line: the size box may have been rewritten meanwhile.
    const QString value = Edit2->text();
    const bool match = CompareNum(value, cell, oper->currentIndex());
    if (SearchMode == 1 && !value.isEmpty()) {
        const std::optional<qint64> a = DisplayNumberOf(value);
        const std::optional<qint64> b = DisplayNumberOf(cell);
        if (a && b && *b != 0)
            rewriteValueBox(*a);
    }
    return match;
}

void TSortF::ReadList() {
    if (!RefreshAllowed || !F1 || !findSearchColumn())
        return;
    F1->SetReady(false);
    const FileListModel* model = F1->listView()->model();
    QStringList cells;
    nbox.clear();
    for (int line = 0; line < model->lineCount(); ++line) {
        const QString cell = model->cellText(line, SearchColumn);
        if (!cellMatches(cell))
            continue;
        cells.append(cell);
        nbox.append(F1->GetFilename(line));
    }
    {
        // A refill is no click on a result.
        const QSignalBlocker block(lbox);
        lbox->clear();
        lbox->addItems(cells);
    }
    Label5->setText(QStringLiteral("Počet: ") + QString::number(cells.size()));
    F1->SetReady(true);
}

void TSortF::lboxClick() {
    if (!F1)
        return;
    F1->SetReady(false);
    FileListView* list = F1->listView();
    const int result = lbox->currentRow();
    const bool chosen = result >= 0 && result < nbox.size() && lbox->item(result)->isSelected();
    if (!chosen || list->model()->lineCount() == 0) {
        F1->SetReady(true);
        return;
    }
    list->clearSelection();
    const int line = F1->GetFilePos(nbox[result]);
    if (line >= 0) {
        list->setSelected(line, true);
        const QModelIndex index = list->model()->index(line, 0);
        list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        // Brought to about the middle when near or beyond an edge.
        if (QAbstractItemView* view = shownView(list)) {
            const int top = view->visualRect(index).top();
            const int height = view->viewport()->height();
            if (top > height - 40 || top < 20)
                view->scrollTo(index, QAbstractItemView::PositionAtCenter);
        }
    }
    F1->SetReady(true);
}

void TSortF::lboxDblClick() {
    lboxClick();
    if (!F1 || F1->listView()->model()->lineCount() == 0)
        return;
    F1->action(QStringLiteral("PlayX"))->trigger();
    activateWindow();
}

void TSortF::lboxKeyPress(int key) {
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !F1)
        return;
    F1->action(QStringLiteral("PlayX"))->trigger();
    activateWindow();
}

void TSortF::BitBtn1Click() {
    close();
}

void TSortF::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    RefreshAllowed = true;
    oper->setCurrentIndex(0);
    ReadList();
}

void TSortF::closeEvent(QCloseEvent* event) {
    SearchShown = false;
    QWidget::closeEvent(event);
}

void TSortF::keyPressEvent(QKeyEvent* event) {
    // Esc presses the cancel button wherever the focus is in the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        BitBtn1Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TSortF::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lbox && event->type() == QEvent::KeyPress)
        lboxKeyPress(static_cast<QKeyEvent*>(event)->key());
    return QWidget::eventFilter(watched, event);
}
