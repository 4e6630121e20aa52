/*
 * Builds a window with an exit button and a popup menu, and turns Qt's events into the form
 * handlers that derived windows override. Esc and the menu item go through Sair1Click to a click
 * on B_Sair, so closing has one path. The create, destroy and show events call FormCreate,
 * FormDestroy and FormShow with the form as sender. Enter reaches FormKeyPress through
 * formKeyDown, which reports whether the key was used up.
 */
#include "forms/c_form5.h"

#include "forms/botao_barra.h"
#include "forms/tecla_enter.h"
#include "platform/ui/application.h"
#include "platform/ui/click_handler.h"
#include "platform/ui/tool_bar.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QShowEvent>
#include <QToolButton>

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    // This replaces the whole set of flags, so the buttons not named here, maximize among them,
    // are absent.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setClientSize(width(), height(), true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::WindowText, Qt::black);
    setPalette(paleta);

    B_Sair = CriaBotaoBarra(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                            QStringLiteral("Fechar a tela"), TGlifo::Sair);
    ToolBar1->add(B_Sair);

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    addAction(Sair1); // the shortcut works anywhere in the window, menu shown or not
    // With this policy Qt emits the signal connected below. Its position is relative to the
    // window, while the menu needs screen coordinates.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu3->popup(mapToGlobal(at)); });

    ui::setOnClick(B_Sair, [this](QObject* sender) { B_SairClick(sender); });
    ui::setOnClick(Sair1, [this](QObject* sender) { Sair1Click(sender); });
}

TF_Single_Form5::~TF_Single_Form5() = default;

void TF_Single_Form5::B_SairClick(QObject*)
{
    // close() sends a close event first, so the window can still refuse.
    close();
}

// Lets pending events run while the form is being created. Without an application object of the
// platform, Qt's own event processing does the work.
void TF_Single_Form5::FormCreate(QObject*)
{
    if (ui::Application* application = ui::Application::instance())
        application->processMessages();
    else
        QCoreApplication::processEvents();
}

// Key is passed by reference: setting it to null tells formKeyDown that the key was used up.
void TF_Single_Form5::FormKeyPress(QObject*, QChar& Key)
{
    TeclaEnter(this, Key);
}

void TF_Single_Form5::Sair1Click(QObject*)
{
    // A click on a disabled button does nothing, so disabling B_Sair also turns off Esc and the
    // menu item.
    B_Sair->click();
}

void TF_Single_Form5::FormShow(QObject*) {}

void TF_Single_Form5::FormDestroy(QObject*) {}

void TF_Single_Form5::createEvent()
{
    FormCreate(this);
}

void TF_Single_Form5::destroyEvent()
{
    FormDestroy(this);
}

void TF_Single_Form5::showEvent(QShowEvent* event)
{
    TF_Global_Form5::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. They are skipped, so FormShow runs when the program shows the window.
    if (!event->spontaneous())
        ui::dispatch([this] { FormShow(this); });
}

// Lets only character 13 through to FormKeyPress; other keys return false at once. For Enter the
// result depends on the handler: true when it cleared the character, false when it left the 13 in
// place.
bool TF_Single_Form5::formKeyDown(QKeyEvent* event)
{
    QChar key = CaractereDaTecla(event->key(), event->modifiers(), event->text());
    if (key != QChar(13))
        return false;
    FormKeyPress(this, key);
    return key.isNull();
}
