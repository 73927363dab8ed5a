#include "player/TPlayerF.h"

#include "list/FieldTable.h"
#include "mainwindow/LiveSettings.h"
#include "mainwindow/PlainText.h"
#include "mainwindow/TF1.h"
#include "player/MediaEngine.h"
#include "player/PlayerFigures.h"
#include "player/PlayerPictures.h"
#include "player/ProgressBinding.h"
#include "player/QtMediaEngine.h"
#include "state/MainState.h"

#include "Application.h"
#include "Ormlet.h"
#include "atwinamp/TATWinAmpDriver.h"
#include "display/TDisplay.h"
#include "iniout/TIniOut.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <stdexcept>

TPlayerF* PlayerF = nullptr;

// An engine failure as the program-wide error box names it.
class MediaEngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace {

const char* const kImageIndex = "ImageIndex";

// Colour numbers 0x00BBGGRR, as the displays take them.
constexpr qint32 kLime = 0x00FF00;
constexpr qint32 kAqua = 0xFFFF00;
constexpr qint32 kUnlit = 0x1A1A1A;

// The place of each control in the 269 x 94 client area, and of each digit in its panel.
constexpr QSize kClientSize(269, 94);
constexpr QRect kPanel1(2, 2, 237, 66);
constexpr QPoint kStatePicture(4, 28);

// A row of five digits h:mm:ss with its two colons, on a black panel of its own.
struct TimeRow {
    const char* panel;
    const char* digitPrefix; // the digits' names: prefix and 1 to 5
    std::array<const char*, 2> colonNames;
    QRect place;
    std::array<int, 5> digitX;
    QSize digit;
    std::array<int, 2> colonX;
    qint32 colour;
    int colonPixels; // the colons' font size
};
// The position: lime digits of 15 x 20.
constexpr TimeRow kPositionRow = {.panel = "Panel2",
                                  .digitPrefix = "D",
                                  .colonNames = {"Label1", "Label2"},
                                  .place = QRect(26, 6, 86, 22),
                                  .digitX = {-1, 21, 35, 56, 70},
                                  .digit = QSize(15, 20),
                                  .colonX = {16, 51},
                                  .colour = kLime,
                                  .colonPixels = 16};
// The track length: aqua digits of 11 x 16.
constexpr TimeRow kLengthRow = {.panel = "Panel3",
                                .digitPrefix = "DS",
                                .colonNames = {"Label3", "Label4"},
                                .place = QRect(134, 9, 68, 18),
                                .digitX = {0, 19, 29, 46, 56},
                                .digit = QSize(11, 16),
                                .colonX = {15, 43},
                                .colour = kAqua,
                                .colonPixels = 13};
constexpr QRect kTagInfo(26, 40, 205, 17);
constexpr QRect kButtons(2, 71, 71, 22);
constexpr QSize kButton(23, 22);
constexpr QRect kProgress(78, 73, 161, 18);
constexpr QRect kVolBar(243, 2, 24, 90);

QPalette blackPalette(const QColor& text) {
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

// The desktop's own colours, for the controls that keep them on the black window.
QPalette desktopPalette() {
    const QPalette desktop = QGuiApplication::palette();
    QPalette palette;
    palette.setColor(QPalette::Window, desktop.color(QPalette::Window));
    palette.setColor(QPalette::WindowText, desktop.color(QPalette::WindowText));
    return palette;
}

QFrame* blackPanel(QWidget* parent, const char* name, const QRect& place) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(place);
    panel->setAutoFillBackground(true);
    panel->setPalette(blackPalette(Qt::black));
    return panel;
}

QColor colourOf(qint32 number) {
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

QLabel* colon(QWidget* parent, const TimeRow& row, int index) {
    auto* label = new QLabel(QStringLiteral(":"), parent);
    label->setObjectName(QLatin1String(row.colonNames[size_t(index)]));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setPalette(blackPalette(colourOf(row.colour)));
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(row.colonPixels);
    label->setFont(font);
    label->setGeometry(row.colonX[size_t(index)] - 1, 0, 7, row.place.height());
    return label;
}

TDisplay* digit(QWidget* parent, const TimeRow& row, int index) {
    auto* display = new TDisplay(parent);
    display->setObjectName(QLatin1String(row.digitPrefix) + QString::number(index + 1));
    display->setGeometry(QRect(QPoint(row.digitX[size_t(index)], 1), row.digit));
    display->setDigitStyle(TDisplay::ds7Seg);
    display->setSegWidth(2);
    display->setMargin(2);
    display->setOnColor(row.colour);
    display->setOffColor(kUnlit);
    display->setPenOnColor(0);
    display->setPenOffColor(0);
    display->setDigit('0');
    return display;
}

QFrame* timeRow(QWidget* parent, const TimeRow& row, std::array<TDisplay*, 5>& digits,
                QLabel*& colon1, QLabel*& colon2) {
    QFrame* panel = blackPanel(parent, row.panel, row.place);
    colon1 = colon(panel, row, 0);
    colon2 = colon(panel, row, 1);
    for (int i = 0; i < int(digits.size()); ++i)
        digits[size_t(i)] = digit(panel, row, i);
    return panel;
}

void showDigits(const std::array<TDisplay*, 5>& displays, int seconds) {
    const QString digits = playerfigures::timeDigits(seconds);
    for (size_t i = 0; i < displays.size(); ++i)
        displays[i]->setDigit(char(digits.at(qsizetype(i)).toLatin1()));
}

} // namespace

TPlayerF::TPlayerF(QWidget* parent, MediaEngine* engine)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Wplayer(engine ? engine : new QtMediaEngine), APlayer(new TATWinAmpDriver(this)),
      Tag1Buf(std::make_unique<TTag1Rec>()), Tag2Buf(std::make_unique<TTag2Rec>()) {
    PlayerF = this;
    setObjectName(QStringLiteral("PlayerF"));
    setWindowTitle(QStringLiteral("Prehrávač"));
    // Shown beside the main window, which keeps the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kClientSize);
    setAutoFillBackground(true);
    setPalette(blackPalette(colourOf(kLime)));
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    Wplayer->setParent(this);
    Wplayer->setObjectName(QStringLiteral("Wplayer"));
    APlayer->setObjectName(QStringLiteral("APlayer"));
    core_ = new PlayerCore(*Wplayer, *APlayer, this);
    for (const QIcon& picture : playerpictures::images())
        img.add(picture);

    buildDisplays();
    buildControls();
    showState(PlayerState::Stopped);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TPlayerF::Timer1Timer);

    connect(core_, &PlayerCore::stateChanged, this, &TPlayerF::showState);
    connect(core_, &PlayerCore::positionShown, this, &TPlayerF::ShowTime);
    connect(core_, &PlayerCore::lengthShown, this, &TPlayerF::ShowDS);
    // After the engine's own signal has returned: the error box runs a message loop.
    connect(core_, &PlayerCore::engineError, this, &TPlayerF::reportEngineError,
            Qt::QueuedConnection);
    new ProgressBinding(*Progress, *core_, this);

    init = new TIniOut(this);
    init->setObjectName(QStringLiteral("init"));
    init->setItems({
        QStringLiteral("VolBar;Position;30000;Player;Volume;1;0"),
        QStringLiteral("PlayerF;Left;100;Player;Left;1;0"),
        QStringLiteral("PlayerF;Top;100;Player;Top;1;0"),
    });
    init->setFileName(ProgramDir + QStringLiteral("Melvora.ini"));
    init->Load();
    // The volume is the engine's own, so taking the loaded position now changes nothing
    // audible; every play applies it again.
    VolBarChange();
    connect(VolBar, &QSlider::valueChanged, this, &TPlayerF::VolBarChange);

    if (F1)
        F1->SetPlayer(this);
}

TPlayerF::~TPlayerF() {
    Timer1->stop();
    if (F1)
        F1->Detach(this);
    if (PlayerF == this)
        PlayerF = nullptr;
}

void TPlayerF::buildDisplays() {
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(kPanel1);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setAutoFillBackground(true);
    Panel1->setPalette(blackPalette(Qt::black));

    img1 = new QLabel(Panel1);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setGeometry(QRect(kStatePicture, QSize(16, 16)));

    Panel2 = timeRow(Panel1, kPositionRow, D, Label1, Label2);
    Panel3 = timeRow(Panel1, kLengthRow, DS, Label3, Label4);

    TagInfo = new QLabel(Panel1);
    TagInfo->setObjectName(QStringLiteral("TagInfo"));
    TagInfo->setGeometry(kTagInfo);
    TagInfo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    TagInfo->setTextFormat(Qt::PlainText);
    TagInfo->setAutoFillBackground(true);
    TagInfo->setPalette(blackPalette(colourOf(kLime)));
    TagInfo->setIndent(3);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(11);
    TagInfo->setFont(arial);
}

void TPlayerF::buildControls() {
    const QPalette desktop = desktopPalette();

    VolBar = new QSlider(Qt::Vertical, this);
    VolBar->setObjectName(QStringLiteral("VolBar"));
    VolBar->setGeometry(kVolBar);
    VolBar->setPalette(desktop);
    VolBar->setRange(0, 65535);
    VolBar->setSingleStep(1000);
    VolBar->setPageStep(6554);
    VolBar->setTickPosition(QSlider::NoTicks);
    // Position 0 at the top; the up key and the wheel turned away move the bar up.
    VolBar->setInvertedAppearance(true);
    VolBar->setInvertedControls(true);
    VolBar->setValue(65535);

    // Flat buttons of 23 x 22 on a panel of the desktop's colour: the dark pictures need a
    // light ground.
    BTNPanel = new QWidget(this);
    BTNPanel->setObjectName(QStringLiteral("BTNPanel"));
    BTNPanel->setGeometry(kButtons);
    BTNPanel->setPalette(desktop);
    BTNPanel->setAutoFillBackground(true);
    ToolBar1 = new QWidget(BTNPanel);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setGeometry(0, 0, kButtons.width(), kButtons.height());

    const struct {
        QAction** action;
        const char* name;
        const char* hint;
        void (TPlayerF::*handler)();
    } actions[] = {
        {&PlayX, "PlayX", "Prehrať", &TPlayerF::PlayXExecute},
        {&PauseX, "PauseX", "Pozastaviť", &TPlayerF::PauseXExecute},
        {&StopX, "StopX", "Zastaviť", &TPlayerF::StopXExecute},
    };
    int x = 1;
    for (const auto& a : actions) {
        auto* action = new QAction(QLatin1String(a.name), this);
        action->setObjectName(QLatin1String(a.name));
        action->setToolTip(QString::fromUtf8(a.hint));
        connect(action, &QAction::triggered, this, a.handler);
        auto* button = new QToolButton(ToolBar1);
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setIconSize(QSize(16, 16));
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(x, 0, kButton.width(), kButton.height());
        x += kButton.width();
        *a.action = action;
    }

    Progress = new QScrollBar(Qt::Horizontal, this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setGeometry(kProgress);
    Progress->setPalette(desktop);
    Progress->setRange(0, 100);
    Progress->setPageStep(10);
    Progress->setSingleStep(1);
}

int TPlayerF::ImageIndex(const QObject* shown) {
    return shown->property(kImageIndex).toInt();
}

void TPlayerF::showState(PlayerState state) {
    const StatePictures pictures = picturesOf(state);
    const std::pair<QAction*, int> buttons[] = {
        {PlayX, pictures.play}, {PauseX, pictures.pause}, {StopX, pictures.stop}};
    for (const auto& [action, index] : buttons) {
        action->setIcon(img.icon(index));
        action->setProperty(kImageIndex, index);
    }
    img1->setPixmap(img.icon(pictures.state).pixmap(QSize(16, 16), devicePixelRatioF()));
    img1->setProperty(kImageIndex, pictures.state);
}

PlayerCore::Engine TPlayerF::chosenEngine() const {
    // Without the settings dialog, its default: the internal engine. With neither button
    // checked the engine stays as it was.
    switch (::player()) {
    case LivePlayer::Internal:
        return PlayerCore::Engine::Internal;
    case LivePlayer::Outside:
        return PlayerCore::Engine::Outside;
    case LivePlayer::None:
        break;
    }
    return PlayerCore::Engine::None;
}

QString TPlayerF::outsideProgram() const {
    return ::outsidePlayer();
}

void TPlayerF::Execute(const QString& FileName) {
    ShowText(FileName);
    // A change of engine in the settings takes effect here; a hidden window has already
    // closed its engine.
    core_->chooseEngine(chosenEngine(), isVisible());
    core_->prepareEngine(outsideProgram());

    keepOnScreen();
    show();
    if (F1) {
        F1->show();
        F1->raise();
        F1->activateWindow();
    }
    core_->start(FileName);
    Timer1->start();
}

void TPlayerF::ShowText(const QString& FileName) {
    const QByteArray path = QFile::encodeName(FileName);
    QString text;
    bool found = false;
    if (setting(LiveOption::SecondTag)) {
        TTag2Rec* tag = Tag2Buf.get();
        if (GetTAG2(path.constData(), &tag) == tsOk) {
            text = (tag2Text(*Tag2Buf, TagField::Artist) + QStringLiteral(" - ") +
                    tag2Text(*Tag2Buf, TagField::Title))
                       .left(255);
            found = true;
        }
    }
    if (!found) {
        TTag1Rec* tag = Tag1Buf.get();
        if (GetTAG1(path.constData(), &tag) == tsOk) {
            text = tag1Text(*Tag1Buf, TagField::Artist) + QStringLiteral(" - ") +
                   tag1Text(*Tag1Buf, TagField::Title);
            found = true;
        }
    }
    if (!found)
        text = QFileInfo(FileName).fileName();

    tagText_ = text;
    // One line in the panel, shortened with "…" where it is too long; the hint shows it whole.
    QString line = text;
    for (QChar& c : line) {
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    }
    TagInfo->setText(TagInfo->fontMetrics().elidedText(
        line, Qt::ElideRight, TagInfo->contentsRect().width() - 2 * TagInfo->indent()));
    TagInfo->setToolTip(plainToolTip(text));
}

void TPlayerF::ShowTime(int Seconds) {
    showDigits(D, Seconds);
}

void TPlayerF::ShowDS(int Seconds) {
    showDigits(DS, Seconds);
}

void TPlayerF::PlayXExecute() {
    core_->play();
}

void TPlayerF::PauseXExecute() {
    core_->pause();
}

void TPlayerF::StopXExecute() {
    core_->stop();
}

void TPlayerF::Timer1Timer() {
    core_->poll();
}

void TPlayerF::VolBarChange() {
    core_->setVolumePosition(VolBar->value());
}

void TPlayerF::reportEngineError(const QString& text) {
    try {
        throw MediaEngineError((PlayFile() + QStringLiteral(": ") + text).toStdString());
    } catch (...) {
        Application::reportCurrentException();
    }
}

void TPlayerF::keepOnScreen() {
    const QRect place(pos(), size());
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect seen = screen->availableGeometry().intersected(place);
        if (seen.width() >= 40 && seen.height() >= 20)
            return;
    }
    const QScreen* screen = F1 ? F1->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().topLeft() + QPoint(100, 100));
}

void TPlayerF::Activate() {
    if (!isVisible())
        return;
    raise();
    activateWindow();
}

void TPlayerF::SaveData() {
    try {
        init->Save();
    } catch (...) {
    }
    Timer1->stop();
    try {
        core_->closeEngine();
    } catch (...) {
    }
}

void TPlayerF::closeEvent(QCloseEvent* event) {
    try {
        init->Save();
        Timer1->stop();
        core_->closeEngine();
    } catch (...) {
        event->ignore();
        return;
    }
    event->accept();
}
