#include "forms/u_erro.h"

#include "forms/caminho_contabil.h"

#include "platform/data/query.h"
#include "platform/ui/abort.h"
#include "platform/ui/binding.h"
#include "platform/ui/dialogs.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>

TF_Erro* F_Erro = nullptr;

namespace {

// Plain values: the dialog is built while the library loads, before other statics are built.
constexpr QRgb kNavy = 0xff000080;
constexpr char kMarcadorContabil[] = "CTB_ONLINE";

// The dialog's background: white, a light band on the left under the symbol, a thin frame.
QPixmap fundo(const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    QLinearGradient band(0, 0, 150, 0);
    band.setColorAt(0, QColor(214, 226, 245));
    band.setColorAt(1, Qt::white);
    painter.fillRect(QRect(0, 0, 150, size.height()), band);
    painter.setPen(QPen(QColor(kNavy), 1));
    painter.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    return pixmap;
}

// The symbol: a red disc with a white exclamation mark.
QPixmap simbolo(const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = std::min(size.width(), size.height()) - 4;
    const QRect disc((size.width() - side) / 2, (size.height() - side) / 2, side, side);
    painter.setBrush(QColor(200, 30, 30));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(disc);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(side * 2 / 3);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(disc, Qt::AlignCenter, QStringLiteral("!"));
    return pixmap;
}

QLabel* imagem(QWidget* parent, const QString& name, const QRect& geometry, const QPixmap& picture)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setPixmap(picture);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

// The text the database's error function gives for a raw message.
QString mensagemDoBanco(const QString& mensagem)
{
    data::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql({QStringLiteral("select orvel.pkg_erro.mensagem_erro(:1) mensagem from dual")});
    query.paramByName(QStringLiteral("1")).setAsString(mensagem);
    query.open();
    return query.fieldByName(QStringLiteral("mensagem")).asString();
}

} // namespace

TF_Erro::TF_Erro(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    Image1 = imagem(this, QStringLiteral("Image1"), rect(), fundo(size()));
    // The symbol is drawn when the dialog is first shown: its text needs a font of its own, not
    // worth loading for a dialog that most runs never show.
    Image2 = imagem(this, QStringLiteral("Image2"), QRect(164, 14, 53, 57), QPixmap());

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Text, QColor(kNavy));
    memoPalette.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(memoPalette);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setText(QStringLiteral("&OK"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    QPalette buttonPalette = SpeedButton1->palette();
    buttonPalette.setColor(QPalette::ButtonText, QColor(kNavy));
    SpeedButton1->setPalette(buttonPalette);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    // Enter is the item's shortcut while the message has the focus (see formKeyDown); the menu
    // shows it.
    Fechar1->setShortcut(QKeySequence(Qt::Key_Return));
    Fechar1->setShortcutContext(Qt::WidgetShortcut);

    ui::bind(SpeedButton1, &QToolButton::clicked, this, &TF_Erro::SpeedButton1Click);
    ui::bind(Copiarinformaestcnicas1, &QAction::triggered, this, &TF_Erro::Copiarinformaestcnicas1Click);
    ui::bind(Fechar1, &QAction::triggered, this, &TF_Erro::SpeedButton1Click);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });

    Image1->lower();
    setFocusProxy(Memo1);
}

TF_Erro::~TF_Erro()
{
    if (F_Erro == this)
        F_Erro = nullptr;
}

void TF_Erro::Translate(QObject* Sender, const std::exception& E)
{
    Q_UNUSED(Sender);
    const QString mensagem = ui::messageOf(E);
    if (mensagem.contains(QLatin1String(kMarcadorContabil), Qt::CaseSensitive)) {
        try {
            ExecutaCaminhoContabil(mensagem);
            return;
        } catch (const ui::Abort&) {
            return;
        } catch (const std::exception& falha) {
            // A failure of the accounting path is shown as any other error is, by this dialog
            // (never by the path again, even when its text holds the marker too).
            MostraMensagem(ui::messageOf(falha));
            return;
        }
    }
    MostraMensagem(mensagem);
}

void TF_Erro::MostraMensagem(const QString& mensagem)
{
    sMensagemTecnica = mensagem;
    try {
        Memo1->setPlainText(mensagemDoBanco(mensagem));
    } catch (const std::exception& falha) {
        // Without the database's text the user still reads the error itself; why the text could
        // not be had goes with the technical information.
        Memo1->setPlainText(mensagem);
        sMensagemTecnica += QStringLiteral("\r\nFalha ao obter a mensagem: ") + ui::messageOf(falha);
    }
    showModal();
}

void TF_Erro::SpeedButton1Click()
{
    setModalResult(ui::Result::OK);
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    QString exibida = Memo1->toPlainText();
    exibida.replace(u'\n', QStringLiteral("\r\n"));
    const QStringList linhas{QStringLiteral("****** Mensagem Exibida ******"), exibida, QString(),
                             QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    QString texto;
    for (const QString& linha : linhas)
        texto += linha + QStringLiteral("\r\n");
    ui::dialogs().setClipboardText(texto);
}

bool TF_Erro::formKeyDown(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || event->modifiers() & ~Qt::KeypadModifier || focusWidget() != Memo1)
        return false;
    Fechar1->trigger();
    return true;
}

void TF_Erro::showEvent(QShowEvent* event)
{
    if (Image2->pixmap().isNull())
        Image2->setPixmap(simbolo(Image2->size()));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    ui::Form::showEvent(event);
    Memo1->setFocus();
}
