/*
 * Builds and runs the player window. The constructor takes or creates the internal engine, adds a
 * driver for the outside player and a PlayerCore over both, builds the displays and controls, then
 * loads the volume and place from the settings file. Execute picks the engine from the program
 * settings, fills the caption from the file's tags or name, shows the window and starts the core
 * and the 100 ms poll. From then on the core's signals drive the pictures, the digits and the
 * error boxes, while the volume bar, the progress bar and the buttons drive the core. SaveData and
 * closeEvent save the settings, stop the poll and close the engine, in that order.
 */
#include "player/TPlayerF.h"

#include "list/FieldTable.h"
#include "mainwindow/PlainText.h"
#include "mainwindow/TF1.h"
#include "player/MediaEngine.h"
#include "player/PlayerFigures.h"
#include "player/PlayerPictures.h"
#include "player/ProgressBinding.h"
#include "player/QtMediaEngine.h"
#include "program/Program.h"

#include "Application.h"
#include "CaughtException.h"
#include "MessageBox.h"
#include "Ormlet.h"
#include "PathBytes.h"
#include "atwinamp/TATWinAmpDriver.h"
#include "display/TDisplay.h"
#include "iniout/TIniOut.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <stdexcept>

// An engine failure as the program-wide error box names it.
class MediaEngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace {

// Dynamic property under which each action and the state picture keep the picture index they show;
// ImageIndex reads it back.
const char* const kImageIndex = "ImageIndex";

// Colour numbers 0x00BBGGRR, as the displays take them.
constexpr qint32 kLime = 0x00FF00;
// Blue and green full, red off: colourOf turns it into QColor(0, 255, 255).
constexpr qint32 kAqua = 0xFFFF00;
// The grey of unlit segments, 0x1A in each channel.
constexpr qint32 kUnlit = 0x1A1A1A;

// The place of each control in the 269 x 94 client area, and of each digit in its panel.
constexpr QSize kClientSize(269, 94);
// Holds the state picture, both time rows and the caption; their places are relative to it.
constexpr QRect kPanel1(2, 2, 237, 66);
constexpr QPoint kStatePicture(4, 28);

// A row of five digits h:mm:ss with its two colons, on a black panel of its own.
struct TimeRow {
    const char* panel;
    const char* digitPrefix; // the digits' names: prefix and 1 to 5
    std::array<const char*, 2> colonNames;
    // The row's panel, relative to Panel1; the digit and colon places are relative to this panel.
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
// The volume bar runs the full client height less 2 pixels at the top and bottom: 2 + 90 + 2 = 94.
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

// Splits 0x00BBGGRR into channels: kLime 0x00FF00 gives QColor(0, 255, 0).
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
    // One pixel left of colonX and 7 wide, over the row's full height: the position row's first
    // colon spans x 15 to 21.
    label->setGeometry(row.colonX[size_t(index)] - 1, 0, 7, row.place.height());
    return label;
}

TDisplay* digit(QWidget* parent, const TimeRow& row, int index) {
    auto* display = new TDisplay(parent);
    // Named prefix plus 1 to 5, so D1 to D5 and DS1 to DS5.
    display->setObjectName(QLatin1String(row.digitPrefix) + QString::number(index + 1));
    display->setGeometry(QRect(QPoint(row.digitX[size_t(index)], 1), row.digit));
    display->setDigitStyle(TDisplay::ds7Seg);
    display->setSegWidth(2);
    display->setMargin(2);
    display->setOnColor(row.colour);
    display->setOffColor(kUnlit);
    display->setPenOnColor(0);
    display->setPenOffColor(0);
    // Shows 0 until the first time arrives.
    display->setDigit('0');
    return display;
}

void timeRow(QWidget* parent, const TimeRow& row, std::array<TDisplay*, 5>& digits) {
    QFrame* panel = blackPanel(parent, row.panel, row.place);
    // Colons come first so the digits, later siblings, are drawn over them where they touch.
    colon(panel, row, 0);
    colon(panel, row, 1);
    for (int i = 0; i < int(digits.size()); ++i)
        digits[size_t(i)] = digit(panel, row, i);
}

void showDigits(const std::array<TDisplay*, 5>& displays, int seconds) {
    const QString digits = playerfigures::timeDigits(seconds);
    for (size_t i = 0; i < displays.size(); ++i)
        displays[i]->setDigit(char(digits.at(qsizetype(i)).toLatin1()));
}

} // namespace

TPlayerF::TPlayerF(const Program& program, TF1& main, MediaEngine* engine)
    : QWidget(&main, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      programSettings_(program.settings()), main_(main), tag1Record_(std::make_unique<TTag1Rec>()),
      tag2Record_(std::make_unique<TTag2Rec>()) {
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

    // Either engine, given or new, becomes a child of the window, which deletes it with itself.
    MediaEngine* internal = engine ? engine : new QtMediaEngine;
    internal->setParent(this);
    internal->setObjectName(QStringLiteral("Wplayer"));
    auto* outside = new TATWinAmpDriver(this);
    outside->setObjectName(QStringLiteral("APlayer"));
    // Made before buildControls, which connects the buttons' actions to core_.
    core_ = new PlayerCore(*internal, *outside, this);
    // Added in enumeration order, so an Index value is the list position.
    for (const QIcon& picture : playerpictures::images())
        pictures_.add(picture);

    // Displays and controls must exist before showState, which sets the actions' icons and the
    // state picture.
    buildDisplays();
    buildControls();
    showState(PlayerState::Stopped);

    pollTimer_ = new QTimer(this);
    pollTimer_->setObjectName(QStringLiteral("Timer1"));
    // Started only by Execute; SaveData and closeEvent stop it.
    pollTimer_->setInterval(100);
    connect(pollTimer_, &QTimer::timeout, core_, &PlayerCore::poll);

    connect(core_, &PlayerCore::stateChanged, this, &TPlayerF::showState);
    connect(core_, &PlayerCore::positionShown, this, &TPlayerF::showPosition);
    connect(core_, &PlayerCore::lengthShown, this, &TPlayerF::showLength);
    // After the engine's own signal has returned: the error box runs a message loop.
    connect(core_, &PlayerCore::engineError, this, &TPlayerF::reportEngineError,
            Qt::QueuedConnection);
    connect(core_, &PlayerCore::sessionBusMissing, this, &TPlayerF::reportNoSessionBus,
            Qt::QueuedConnection);
    connect(core_, &PlayerCore::outsidePlayerEnded, this, &TPlayerF::reportPlayerEnded,
            Qt::QueuedConnection);
    // Needs progressBar_, so it comes after buildControls.
    new ProgressBinding(*progressBar_, *core_, this);

    settings_ = new TIniOut(this);
    settings_->setObjectName(QStringLiteral("init"));
    settings_->setItems({
        QStringLiteral("VolBar;Position;30000;Player;Volume;1;0"),
        QStringLiteral("PlayerF;Left;100;Player;Left;1;0"),
        QStringLiteral("PlayerF;Top;100;Player;Top;1;0"),
    });
    settings_->setFileName(program.settingsFile());
    // Load runs before valueChanged is connected, so a loaded position reaches the core once,
    // through the explicit applyVolume below.
    settings_->Load();
    // The volume is the engine's own, so taking the loaded position now changes nothing
    // audible; every play applies it again.
    applyVolume();
    connect(volumeBar_, &QSlider::valueChanged, this, &TPlayerF::applyVolume);

    // Registers with the main window; the destructor undoes it with Detach.
    main_.SetPlayer(this);
}

TPlayerF::~TPlayerF() {
    pollTimer_->stop();
    main_.Detach(this);
}

void TPlayerF::buildDisplays() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(kPanel1);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAutoFillBackground(true);
    panel->setPalette(blackPalette(Qt::black));

    statePicture_ = new QLabel(panel);
    statePicture_->setObjectName(QStringLiteral("img1"));
    statePicture_->setGeometry(QRect(kStatePicture, QSize(16, 16)));

    timeRow(panel, kPositionRow, positionDigits_);
    timeRow(panel, kLengthRow, lengthDigits_);

    caption_ = new QLabel(panel);
    caption_->setObjectName(QStringLiteral("TagInfo"));
    caption_->setGeometry(kTagInfo);
    caption_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    caption_->setTextFormat(Qt::PlainText);
    caption_->setAutoFillBackground(true);
    caption_->setPalette(blackPalette(colourOf(kLime)));
    // The indent of 3 is taken off both sides when showCaptionOf fits the text.
    caption_->setIndent(3);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(11);
    caption_->setFont(arial);
}

void TPlayerF::buildControls() {
    const QPalette desktop = desktopPalette();

    volumeBar_ = new QSlider(Qt::Vertical, this);
    volumeBar_->setObjectName(QStringLiteral("VolBar"));
    volumeBar_->setGeometry(kVolBar);
    volumeBar_->setPalette(desktop);
    // The same 0 to 65535 range as volumeWord's default maximum.
    volumeBar_->setRange(0, 65535);
    volumeBar_->setSingleStep(1000);
    // About a tenth of the range: 65535 / 10, rounded up.
    volumeBar_->setPageStep(6554);
    volumeBar_->setTickPosition(QSlider::NoTicks);
    // Position 0 at the top; the up key and the wheel turned away move the bar up.
    volumeBar_->setInvertedAppearance(true);
    volumeBar_->setInvertedControls(true);
    // 65535 is the bottom, silence (v = 0), until the settings load a position.
    volumeBar_->setValue(65535);

    // Flat buttons of 23 x 22 on a panel of the desktop's colour: the dark pictures need a
    // light ground.
    auto* buttonPanel = new QWidget(this);
    buttonPanel->setObjectName(QStringLiteral("BTNPanel"));
    buttonPanel->setGeometry(kButtons);
    buttonPanel->setPalette(desktop);
    buttonPanel->setAutoFillBackground(true);
    auto* buttons = new QWidget(buttonPanel);
    buttons->setObjectName(QStringLiteral("ToolBar1"));
    buttons->setGeometry(0, 0, kButtons.width(), kButtons.height());

    // Each row: where to keep the action, its object name, its hint and the PlayerCore slot it
    // triggers.
    const struct {
        QAction** action;
        const char* name;
        const char* hint;
        void (PlayerCore::*command)();
    } actions[] = {
        {&playAction_, "PlayX", "Prehrať", &PlayerCore::play},
        {&pauseAction_, "PauseX", "Pozastaviť", &PlayerCore::pause},
        {&stopAction_, "StopX", "Zastaviť", &PlayerCore::stop},
    };
    // Buttons at x 1, 24 and 47, each 23 wide; the last ends at 70, inside the 71-pixel panel.
    int x = 1;
    for (const auto& a : actions) {
        auto* action = new QAction(QLatin1String(a.name), this);
        action->setObjectName(QLatin1String(a.name));
        action->setToolTip(QString::fromUtf8(a.hint));
        connect(action, &QAction::triggered, core_, a.command);
        auto* button = new QToolButton(buttons);
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setIconSize(QSize(16, 16));
        // Clicks leave the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(x, 0, kButton.width(), kButton.height());
        x += kButton.width();
        *a.action = action;
    }

    progressBar_ = new QScrollBar(Qt::Horizontal, this);
    progressBar_->setObjectName(QStringLiteral("Progress"));
    progressBar_->setGeometry(kProgress);
    progressBar_->setPalette(desktop);
    // The range matches the core's percentages, 0 to 100.
    progressBar_->setRange(0, 100);
    progressBar_->setPageStep(10);
    progressBar_->setSingleStep(1);
}

int TPlayerF::ImageIndex(const QObject* shown) {
    // An object that showState never touched has no property, and an invalid QVariant gives 0.
    return shown->property(kImageIndex).toInt();
}

void TPlayerF::showState(PlayerState state) {
    // Paused gives {1, 3, 4, 3}: play and pause bright, stop dark, and the state picture paused.
    const StatePictures pictures = picturesOf(state);
    const std::pair<QAction*, int> buttons[] = {
        {playAction_, pictures.play}, {pauseAction_, pictures.pause}, {stopAction_, pictures.stop}};
    for (const auto& [action, index] : buttons) {
        action->setIcon(pictures_.icon(index));
        action->setProperty(kImageIndex, index);
    }
    statePicture_->setPixmap(
        pictures_.icon(pictures.state).pixmap(QSize(16, 16), devicePixelRatioF()));
    statePicture_->setProperty(kImageIndex, pictures.state);
}

PlayerCore::Engine TPlayerF::chosenEngine() const {
    // With neither player chosen the engine stays as it was.
    switch (programSettings_.player()) {
    case PlayerChoice::Internal:
        return PlayerCore::Engine::Internal;
    case PlayerChoice::Outside:
        return PlayerCore::Engine::Outside;
    case PlayerChoice::None:
        break;
    }
    return PlayerCore::Engine::None;
}

QString TPlayerF::outsideProgram() const {
    return programSettings_.outsidePlayer();
}

void TPlayerF::Execute(const QString& FileName) {
    showCaptionOf(FileName);
    // A change of engine in the settings takes effect here; a hidden window has already
    // closed its engine.
    core_->chooseEngine(chosenEngine(), isVisible());
    // chooseEngine runs first so prepareEngine works on the newly chosen engine.
    core_->prepareEngine(outsideProgram(), FileName);

    // Before show, so a place loaded from a screen that is gone is corrected before the window
    // appears.
    keepOnScreen();
    show();
    main_.show();
    main_.raise();
    // The main window is raised and activated after show, so it stays in the foreground with the
    // player beside it.
    main_.activateWindow();
    core_->start(FileName);
    // Started last, after the core has the file.
    pollTimer_->start();
}

void TPlayerF::showCaptionOf(const QString& fileName) {
    const QByteArray path = platform::encodePath(fileName);
    QString text;
    bool found = false;
    // With the second tag preferred it is tried first; tag 1, then the file name, are the
    // fallbacks.
    if (programSettings_.secondTagFirst()) {
        TTag2Rec* tag = tag2Record_.get();
        // The reader takes a pointer to the record pointer; the records are this window's own and
        // are reused on each call.
        if (GetTAG2(path.constData(), &tag) == tsOk) {
            text = (tag2Text(*tag2Record_, TagField::Artist) + QStringLiteral(" - ") +
                    tag2Text(*tag2Record_, TagField::Title))
                       .left(255);
            found = true;
        }
    }
    if (!found) {
        TTag1Rec* tag = tag1Record_.get();
        if (GetTAG1(path.constData(), &tag) == tsOk) {
            text = tag1Text(*tag1Record_, TagField::Artist) + QStringLiteral(" - ") +
                   tag1Text(*tag1Record_, TagField::Title);
            found = true;
        }
    }
    // With no tag, the file name without its folders.
    if (!found)
        text = platform::shownPath(QFileInfo(fileName).fileName());

    captionText_ = text;
    // One line in the panel, shortened with "…" where it is too long; the hint shows it whole.
    QString line = text;
    // Control characters become spaces so a line break or tab cannot split the one-line caption:
    // "A\nB" shows as "A B".
    for (QChar& c : line) {
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    }
    // The width left for text is the contents less the indent on both sides.
    caption_->setText(caption_->fontMetrics().elidedText(
        line, Qt::ElideRight, caption_->contentsRect().width() - 2 * caption_->indent()));
    caption_->setToolTip(plainToolTip(text));
}

void TPlayerF::showPosition(int seconds) {
    showDigits(positionDigits_, seconds);
}

void TPlayerF::showLength(int seconds) {
    showDigits(lengthDigits_, seconds);
}

void TPlayerF::applyVolume() {
    // The raw bar value; turning it into a volume is the core's work.
    core_->setVolumePosition(volumeBar_->value());
}

void TPlayerF::reportEngineError(const QString& text) {
    try {
        // Thrown and caught at once so the program-wide reporter sees it as the current exception;
        // the message is the shown file path, ": " and the engine's text.
        throw MediaEngineError(
            (platform::shownPath(playFile()) + QStringLiteral(": ") + text).toStdString());
    } catch (...) {
        Application::reportCurrentException();
    }
}

void TPlayerF::reportNoSessionBus() {
    platform::messageBox(
        QStringLiteral("Vonkajší prehrávač sa nedá použiť.\r\rProgram ho ovláda cez zbernicu "
                       "relácie pracovného prostredia (D-Bus), ktorá tu nie je dostupná, napríklad "
                       "po prihlásení cez ssh alebo v kontajneri. Spustite program v pracovnom "
                       "prostredí alebo v nastaveniach zvoľte interný prehrávač."),
        QStringLiteral("Prehrávač"), platform::MB_OK | platform::MB_ICONERROR, this);
}

void TPlayerF::reportPlayerEnded(const QString& program, bool signalled, int code) {
    // When signalled, code is the signal number; otherwise it is the exit code.
    const QString ending = signalled ? QStringLiteral("bol ukončený signálom %1").arg(code)
                                     : QStringLiteral("skončil s návratovým kódom %1").arg(code);
    platform::messageBox(
        QStringLiteral("Vonkajší prehrávač sa nedá použiť.\r\rProgram %1 %2 skôr, ako sa dal "
                       "ovládať cez zbernicu relácie (D-Bus).\r\rV nastaveniach zvoľte "
                       "prehrávač, ktorý po spustení zostane bežať a dá sa ovládať cez rozhranie "
                       "MPRIS (napríklad mpv s doplnkom mpv-mpris, VLC alebo Audacious), alebo "
                       "interný prehrávač.")
            .arg(platform::shownPath(program), ending),
        QStringLiteral("Prehrávač"), platform::MB_OK | platform::MB_ICONERROR, this);
}

void TPlayerF::keepOnScreen() {
    const QRect place(pos(), size());
    for (const QScreen* screen : QGuiApplication::screens()) {
        // The place counts as on screen when at least 40 × 20 pixels of it fall in one screen's
        // available area.
        const QRect seen = screen->availableGeometry().intersected(place);
        if (seen.width() >= 40 && seen.height() >= 20)
            return;
    }
    // Otherwise it moves to 100, 100 inside the main window's screen: a place at x 3000 with a
    // single 1920-wide screen moves. Without a screen it stays.
    const QScreen* screen = main_.screen();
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
        // Each step has its own catch, so a failed save still stops the poll and closes the
        // engine.
        settings_->Save();
    } catch (...) {
        warnCaught(Q_FUNC_INFO);
    }
    // The poll stops before the engine closes, so no tick reaches a closed engine.
    pollTimer_->stop();
    try {
        core_->closeEngine();
    } catch (...) {
        warnCaught(Q_FUNC_INFO);
    }
}

void TPlayerF::closeEvent(QCloseEvent* event) {
    // One try for all three: a failed save leaves the poll running and the engine open, and the
    // window stays.
    try {
        settings_->Save();
        pollTimer_->stop();
        core_->closeEngine();
    } catch (...) {
        warnCaught(Q_FUNC_INFO);
        event->ignore();
        return;
    }
    event->accept();
}
