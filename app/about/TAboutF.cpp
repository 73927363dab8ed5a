/*
 * Builds the about box: a frameless, fixed-size dialog covered by one silver bevelled panel that
 * holds a drawn logo, the name, description, version and rights, a grid of captioned links and an
 * OK button. Each link's click asks the desktop services to open its own web or mail address. The
 * palette is set before any child is made. The size is fixed from the finished layout before the
 * panel is stretched over it and the box is centred. ShowAboutBox runs it modally on the stack.
 */
#include "about/TAboutF.h"

#include "about/BevelPanel.h"
#include "about/LinkLabel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include <memory>

namespace {

const QString kWebPage = QStringLiteral("https://melvora.example/");
const QString kInfoMail = QStringLiteral("info@melvora.example");
const QString kProgramMail = QStringLiteral("program@melvora.example");
const QString kGraphicsMail = QStringLiteral("grafika@melvora.example");

// The mailto scheme makes the desktop hand the address to its mail program.
QUrl mailTo(const QString& address) {
    return QUrl(QStringLiteral("mailto:") + address);
}

// The program's mark: a white note on a navy tile, with a silver tag hanging from it.
QPixmap logo() {
    // Drawn into a transparent 64 by 64 pixmap, so no image file is needed and the corners outside
    // the rounded tile stay see-through.
    QPixmap picture(64, 64);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 128));
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);

    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(14, 38, 16, 12));
    painter.drawRect(QRectF(27, 12, 4, 32));
    QPainterPath flag;
    flag.moveTo(31, 12);
    flag.cubicTo(40, 16, 44, 22, 40, 32);
    flag.cubicTo(40, 25, 36, 22, 31, 21);
    flag.closeSubpath();
    painter.drawPath(flag);

    QPainterPath tag;
    tag.moveTo(40, 38);
    tag.lineTo(54, 38);
    tag.lineTo(54, 52);
    tag.lineTo(40, 52);
    tag.lineTo(35, 45);
    tag.closeSubpath();
    painter.setBrush(QColor(192, 192, 192));
    painter.drawPath(tag);
    painter.setBrush(QColor(0, 0, 128));
    painter.drawEllipse(QRectF(39, 43, 4, 4));
    return picture;
}

// Plain text format keeps the text from being read as rich text.
QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

} // namespace

TAboutF::TAboutF(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("AboutF"));
    setWindowTitle(QStringLiteral("O programe Melvora"));
    // The box keeps its silver whatever the desktop's colours: black text and silver buttons
    // on it, also on a dark desktop, whose light text would not show there.
    const QColor silver(192, 192, 192);
    setPalette(QPalette(silver));

    // Each part carries its design name as object name: the tests find them by it.
    auto* panel = new BevelPanel(silver, this);
    // The panel is in no layout of the dialog; it is sized by hand once the box's size is fixed.
    panel->setObjectName(QStringLiteral("Panel1"));

    auto* image = new QLabel(panel);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(logo());

    QLabel* name = plainLabel(QStringLiteral("Melvora"), panel);
    name->setObjectName(QStringLiteral("Label1"));
    QFont title = name->font();
    title.setPointSize(16);
    title.setBold(true);
    name->setFont(title);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    heading->addWidget(name);
    heading->addWidget(
        plainLabel(QStringLiteral("Katalóg skladieb MP3 a editor ID3 tagov"), panel));
    heading->addWidget(
        plainLabel(QStringLiteral("Verzia ") + QStringLiteral(MELVORA_VERSION), panel));
    heading->addWidget(plainLabel(QStringLiteral("© Tím Melvora. Všetky práva vyhradené."), panel));

    auto* links = new QGridLayout;
    links->setHorizontalSpacing(12);
    links->setVerticalSpacing(3);
    const struct {
        const char* name;
        QString caption;
        QString text;
        QUrl target;
    } rows[] = {
        {"Label2", QStringLiteral("Webová stránka:"), kWebPage, QUrl(kWebPage)},
        {"Label3", QStringLiteral("Informácie:"), kInfoMail, mailTo(kInfoMail)},
        {"Label13", QStringLiteral("Program:"), kProgramMail, mailTo(kProgramMail)},
        {"Label14", QStringLiteral("Grafika:"), kGraphicsMail, mailTo(kGraphicsMail)},
    };
    int row = 0;
    for (const auto& r : rows) {
        auto* link = new LinkLabel(r.text, panel);
        link->setObjectName(QLatin1String(r.name));
        // The lambda keeps its own copy of the row's target, because rows ends with the
        // constructor.
        connect(link, &LinkLabel::clicked, this,
                [target = r.target] { QDesktopServices::openUrl(target); });
        links->addWidget(plainLabel(r.caption, panel), row, 0);
        // The caption goes in column 0 and the link in column 1; row++ then moves on to the next
        // grid row.
        links->addWidget(link, row++, 1, Qt::AlignLeft);
    }
    // Extra width goes to the link column, so the captions keep their natural width.
    links->setColumnStretch(1, 1);

    // Like a speed button, the OK button never takes the focus: the keys stay with the box.
    auto* ok = new QPushButton(QStringLiteral("OK"), panel);
    ok->setObjectName(QStringLiteral("SpeedButton1"));
    ok->setFocusPolicy(Qt::NoFocus);
    // Without auto-default the button never takes Return; keyPressEvent closes the box on it
    // instead.
    ok->setAutoDefault(false);
    ok->setFixedWidth(75);
    // Closing a dialog hides it, which ends exec in ShowAboutBox.
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    auto* top = new QHBoxLayout;
    top->setSpacing(14);
    top->addWidget(image, 0, Qt::AlignTop);
    top->addLayout(heading, 1);

    auto* rule = new QFrame(panel);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(14, 12, 14, 10);
    layout->addLayout(top);
    layout->addWidget(rule);
    layout->addLayout(links);
    layout->addStretch(1);
    layout->addWidget(ok, 0, Qt::AlignRight);

    // The design's size, or more where a larger font needs it.
    setFixedSize(QSize(405, 237).expandedTo(panel->sizeHint()));
    // Set after the fixed size, so the panel covers the final rect; for example a hint of 380 by
    // 260 makes the box 405 by 260, and the panel the same.
    panel->setGeometry(rect());

    // Centred on the screen the user works on.
    QScreen* screen = QGuiApplication::primaryScreen();
    // The active window's screen wins over the primary one; with no screen at all the box is not
    // moved.
    if (const QWidget* active = QApplication::activeWindow())
        screen = active->screen();
    if (screen)
        move(screen->geometry().center() - rect().center());
}

// Return and Enter are caught here because the OK button is not a default button; every other key
// goes on to QDialog.
void TAboutF::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        close();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void ShowAboutBox() {
    // On the stack: exec blocks until the box is closed and the box is freed on return, so each
    // showing builds a new one.
    TAboutF box;
    box.exec();
}
