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

TAboutF* AboutF = nullptr;

namespace {

const QString kWebPage = QStringLiteral("https://melvora.example/");
const QString kInfoMail = QStringLiteral("info@melvora.example");
const QString kProgramMail = QStringLiteral("program@melvora.example");
const QString kGraphicsMail = QStringLiteral("grafika@melvora.example");

TAboutF::UrlOpener& urlOpener() {
    static TAboutF::UrlOpener opener;
    return opener;
}

void openLink(const QUrl& target) {
    if (urlOpener())
        urlOpener()(target);
    else
        QDesktopServices::openUrl(target);
}

QUrl mailTo(const QString& address) {
    return QUrl(QStringLiteral("mailto:") + address);
}

// The program's mark: a white note on a navy tile, with a silver tag hanging from it.
QPixmap logo() {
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

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

} // namespace

void TAboutF::setUrlOpener(UrlOpener opener) {
    urlOpener() = std::move(opener);
}

TAboutF::TAboutF(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("AboutF"));
    setWindowTitle(QStringLiteral("O programe Melvora"));
    setFixedSize(405, 237);

    Panel1 = new BevelPanel(QColor(192, 192, 192), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(rect());

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(logo());

    Label1 = plainLabel(QStringLiteral("Melvora"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont title = Label1->font();
    title.setPointSize(16);
    title.setBold(true);
    Label1->setFont(title);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    heading->addWidget(Label1);
    heading->addWidget(
        plainLabel(QStringLiteral("Katalóg skladieb MP3 a editor ID3 tagov"), Panel1));
    heading->addWidget(
        plainLabel(QStringLiteral("Verzia ") + QStringLiteral(MELVORA_VERSION), Panel1));
    heading->addWidget(
        plainLabel(QStringLiteral("© Tím Melvora. Všetky práva vyhradené."), Panel1));

    Label2 = new LinkLabel(kWebPage, Panel1);
    Label3 = new LinkLabel(kInfoMail, Panel1);
    Label13 = new LinkLabel(kProgramMail, Panel1);
    Label14 = new LinkLabel(kGraphicsMail, Panel1);
    auto* links = new QGridLayout;
    links->setHorizontalSpacing(12);
    links->setVerticalSpacing(3);
    const struct {
        const char* name;
        LinkLabel* label;
        QString caption;
        void (TAboutF::*click)();
    } rows[] = {
        {"Label2", Label2, QStringLiteral("Webová stránka:"), &TAboutF::Label2Click},
        {"Label3", Label3, QStringLiteral("Informácie:"), &TAboutF::Label3Click},
        {"Label13", Label13, QStringLiteral("Program:"), &TAboutF::Label13Click},
        {"Label14", Label14, QStringLiteral("Grafika:"), &TAboutF::Label14Click},
    };
    int row = 0;
    for (const auto& r : rows) {
        r.label->setObjectName(QLatin1String(r.name));
        connect(r.label, &LinkLabel::clicked, this, r.click);
        links->addWidget(plainLabel(r.caption, Panel1), row, 0);
        links->addWidget(r.label, row++, 1, Qt::AlignLeft);
    }
    links->setColumnStretch(1, 1);

    // Like a speed button, the OK button never takes the focus: the keys stay with the box.
    SpeedButton1 = new QPushButton(QStringLiteral("OK"), Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setAutoDefault(false);
    SpeedButton1->setFixedWidth(75);
    connect(SpeedButton1, &QPushButton::clicked, this, &TAboutF::SpeedButton1Click);

    auto* top = new QHBoxLayout;
    top->setSpacing(14);
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addLayout(heading, 1);

    auto* rule = new QFrame(Panel1);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(14, 12, 14, 10);
    layout->addLayout(top);
    layout->addWidget(rule);
    layout->addLayout(links);
    layout->addStretch(1);
    layout->addWidget(SpeedButton1, 0, Qt::AlignRight);

    // Centred on the screen the user works on.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (const QWidget* active = QApplication::activeWindow())
        screen = active->screen();
    if (screen)
        move(screen->geometry().center() - rect().center());
}

TAboutF::~TAboutF() {
    if (AboutF == this)
        AboutF = nullptr;
}

void TAboutF::SpeedButton1Click() {
    close();
}

void TAboutF::FormKeyPress(char key) {
    if (key == 27 || key == 13)
        close();
}

void TAboutF::Label2Click() {
    openLink(QUrl(kWebPage));
}

void TAboutF::Label3Click() {
    openLink(mailTo(kInfoMail));
}

void TAboutF::Label13Click() {
    openLink(mailTo(kProgramMail));
}

void TAboutF::Label14Click() {
    openLink(mailTo(kGraphicsMail));
}

void TAboutF::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        FormKeyPress(27);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FormKeyPress(13);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void ShowAboutBox() {
    const auto box = std::make_unique<TAboutF>();
    AboutF = box.get();
    box->exec();
    AboutF = nullptr;
}
