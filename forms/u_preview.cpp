/*
 * Builds a print preview window around a report viewer, with a tool bar, a popup menu and a status
 * line that all act on that viewer. Running it hands over the report and shows the window modally;
 * the focus then enters the page number box, and that entry is what starts producing the report,
 * once for each showing. While the box has the focus, its key handler scrolls and turns pages.
 * Page and status changes flow back through the viewer's signals, so navigation code does not
 * write the page number itself.
 */
#include "forms/u_preview.h"

#include "platform/ui/abort.h"

#include "forms/numedit.h"
#include "platform/file/file_error.h"
#include "platform/report/font.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "platform/text/number_format.h"
#include "platform/ui/binding.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/tool_bar_style.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

// Not assigned here; the destructor clears it when the form it points to goes away.
TF_Preview* F_Preview = nullptr;

namespace {

const QColor kNavy(0, 0, 128);

QFont sansFont(int points, bool bold = false)
{
    QFont f(report::Font::resolveFamily(QStringLiteral("MS Sans Serif")));
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

// Draws a frame for a sunken shadow; with another shadow the panel is an invisible container.
QFrame* panel(QWidget* parent, const QString& name, QFrame::Shadow shadow = QFrame::Plain)
{
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setFrameShape(shadow == QFrame::Sunken ? QFrame::Panel : QFrame::NoFrame);
    p->setFrameShadow(shadow);
    return p;
}

QLabel* navyLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, kNavy);
    l->setPalette(p);
    return l;
}

QToolButton* speedButton(QWidget* parent, const QString& name, QStyle::StandardPixmap glyph, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(glyph));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    // A click leaves the focus where it is. If the button took it from the page box, the box's
    // exit handler would first go to the page typed there.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QToolButton* toolBarButton(QWidget* parent, const QString& name, const QString& caption,
                           QStyle::StandardPixmap glyph, const QString& hint)
{
    QToolButton* b = speedButton(parent, name, glyph, hint);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(24, 24));
    b->setFont(sansFont(8, true));
    ui::ToolBarStyle::apply(b, kNavy);
    return b;
}

} // namespace

// The order of building matters: the menu installs event filters on the boxes that buildToolBar
// creates, the bindings need the widgets on both sides, and layOut places the tool bar, viewer and
// status panel, so it comes last.
TF_Preview::TF_Preview(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QString::fromUtf8("Visualização"));
    setFont(sansFont(8));
    setKeyPreview(false);
    resize(979, 692);
    setWindowState(Qt::WindowMaximized);

    buildToolBar();

    ppViewer1 = new report::Viewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setPageColor(palette().color(QPalette::Base));
    ppViewer1->setDeadSpace(30);
    ppViewer1->setZoomSetting(report::Viewer::ZoomSetting::PageWidth);

    Panel1 = panel(this, QStringLiteral("Panel1"));
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    L_Status->setFont(sansFont(8, true));
    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));

    buildMenu();
    setTabOrder(NumEdit1, ZiriroComboBox1);

    ui::bind(ppViewer1, &report::Viewer::pageChanged, this, &TF_Preview::ppViewer1PageChange);
    ui::bind(ppViewer1, &report::Viewer::statusChanged, this, &TF_Preview::ppViewer1StatusChange);
    ui::bind(SpeedButton3, &QToolButton::clicked, this, &TF_Preview::SpeedButton3Click);
    ui::bind(SpeedButton4, &QToolButton::clicked, this, &TF_Preview::SpeedButton4Click);
    ui::bind(SpeedButton5, &QToolButton::clicked, this, &TF_Preview::SpeedButton5Click);
    ui::bind(SpeedButton6, &QToolButton::clicked, this, &TF_Preview::SpeedButton6Click);
    ui::bind(B_Imprime, &QToolButton::clicked, this, &TF_Preview::B_ImprimeClick);
    ui::bind(B_Sair, &QToolButton::clicked, this, &TF_Preview::B_SairClick);
    // Bound after the list has been filled: adding the first item selects it, and a handler bound
    // in buildToolBar would then run before the viewer exists.
    ui::bind(ZiriroComboBox1, &QComboBox::currentIndexChanged, this, &TF_Preview::ZiriroComboBox1Change);
    // TNumEdit reports through std::function members instead of signals, so each holds one handler
    // and a second assignment would replace the first.
    NumEdit1->OnEnter = [this](QObject* sender) { NumEdit1Enter(sender); };
    NumEdit1->OnExit = [this](QObject* sender) { NumEdit1Exit(sender); };
    NumEdit1->OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
        NumEdit1KeyDown(sender, key, shift);
    };
    layOut();
}

TF_Preview::~TF_Preview()
{
    if (F_Preview == this)
        F_Preview = nullptr;
}

void TF_Preview::buildToolBar()
{
    ToolBar1 = panel(this, QStringLiteral("ToolBar1"));
    B_Sair = toolBarButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                           QStyle::SP_DialogCloseButton, QStringLiteral("Fechar a janela"));
    B_Sair->setGeometry(0, 2, 65, 50);
    B_Imprime = toolBarButton(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                              QStyle::SP_FileDialogDetailedView, QString::fromUtf8("Imprimir o relatório"));
    B_Imprime->setGeometry(65, 2, 65, 50);
    ToolButton7 = new QFrame(ToolBar1);
    ToolButton7->setObjectName(QStringLiteral("ToolButton7"));
    ToolButton7->setFrameShape(QFrame::VLine);
    ToolButton7->setFrameShadow(QFrame::Sunken);
    ToolButton7->setGeometry(130, 2, 8, 50);

    Panel4 = panel(ToolBar1, QStringLiteral("Panel4"));
    Panel4->setGeometry(138, 2, 543, 50);
    Panel2 = panel(Panel4, QStringLiteral("Panel2"), QFrame::Sunken);
    Panel2->setGeometry(0, 0, 155, 49);
    Label2 = navyLabel(Panel2, QStringLiteral("Label2"), QString::fromUtf8("Paginação"));
    Label2->setAlignment(Qt::AlignHCenter);
    Label2->setGeometry(2, 3, 151, 14);
    SpeedButton3 = speedButton(Panel2, QStringLiteral("SpeedButton3"), QStyle::SP_MediaSkipBackward,
                               QString::fromUtf8("Primeira página"));
    SpeedButton3->setGeometry(6, 19, 25, 25);
    SpeedButton4 = speedButton(Panel2, QStringLiteral("SpeedButton4"), QStyle::SP_MediaSeekBackward,
                               QString::fromUtf8("Página anterior"));
    SpeedButton4->setGeometry(31, 19, 25, 25);
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setGeometry(59, 20, 34, 24);
    NumEdit1->setToolTip(QString::fromUtf8("Ir para a página ..."));
    NumEdit1->setAlignment(Qt::AlignHCenter);
    // With no decimals the box refuses a typed separator, so a fraction can get in by pasting but
    // not by typing.
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(1);
    NumEdit1->setFont(sansFont(10, true));
    SpeedButton5 = speedButton(Panel2, QStringLiteral("SpeedButton5"), QStyle::SP_MediaSeekForward,
                               QString::fromUtf8("Próxima página"));
    SpeedButton5->setGeometry(96, 19, 25, 25);
    SpeedButton6 = speedButton(Panel2, QStringLiteral("SpeedButton6"), QStyle::SP_MediaSkipForward,
                               QString::fromUtf8("Última página"));
    SpeedButton6->setGeometry(121, 19, 25, 25);

    Panel3 = panel(Panel4, QStringLiteral("Panel3"), QFrame::Sunken);
    Panel3->setGeometry(158, 0, 138, 49);
    Label3 = navyLabel(Panel3, QStringLiteral("Label3"), QStringLiteral("Zoom"));
    Label3->setAlignment(Qt::AlignHCenter);
    Label3->setGeometry(2, 3, 134, 14);
    ZiriroComboBox1 = new QComboBox(Panel3);
    ZiriroComboBox1->setObjectName(QStringLiteral("ZiriroComboBox1"));
    ZiriroComboBox1->setEditable(false);
    ZiriroComboBox1->setToolTip(QStringLiteral("Zoom"));
    // ZiriroComboBox1Change recognises these entries by their text, so a caption changed here must
    // be changed there too. A new percentage needs no code as long as it is a whole number
    // followed by "%". The first entry matches the PageWidth zoom that the constructor sets.
    ZiriroComboBox1->addItems({QString::fromUtf8("Largura da Página"), QString::fromUtf8("Página Inteira"),
                               QStringLiteral("Tamanho Normal"), QStringLiteral("10%"), QStringLiteral("25%"),
                               QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                               QStringLiteral("150%")});
    ZiriroComboBox1->setGeometry(7, 20, 124, 24);
}

void TF_Preview::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The lambda adds an entry that serves both as a menu item and as a shortcut of the window.
    auto item = [this](const QString& name, const QString& caption, const QKeySequence& shortcut) {
        QAction* a = PopupMenu1->addAction(caption);
        a->setObjectName(name);
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a); // the shortcut works anywhere in the window, menu shown or not
        return a;
    };
    auto separator = [this](const QString& name) {
        QAction* a = PopupMenu1->addSeparator();
        a->setObjectName(name);
        return a;
    };
    Imprime1 = item(QStringLiteral("Imprime1"), QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    N1 = separator(QStringLiteral("N1"));
    Irparapgina1 = item(QStringLiteral("Irparapgina1"), QString::fromUtf8("Ir para página ..."),
                        QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = item(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    N3 = separator(QStringLiteral("N3"));
    Sair1 = item(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));
    ui::bind(Imprime1, &QAction::triggered, this, &TF_Preview::Imprime1Click);
    ui::bind(Irparapgina1, &QAction::triggered, this, &TF_Preview::Irparapgina1Click);
    ui::bind(Zoom1, &QAction::triggered, this, &TF_Preview::Zoom1Click);
    ui::bind(Sair1, &QAction::triggered, this, &TF_Preview::Sair1Click);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });
    // The edit box would take Ctrl+Z (undo) for itself: the window's shortcuts come first.
    NumEdit1->installEventFilter(this);
    ZiriroComboBox1->installEventFilter(this);
}

// Before running a shortcut Qt offers the key to the focused widget as a ShortcutOverride event; a
// widget that accepts it gets the key as ordinary input. The filter keeps the four menu shortcuts
// away from the page and zoom boxes at that stage and passes everything else on.
bool TF_Preview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (QAction* a : {Imprime1, Irparapgina1, Zoom1, Sair1})
            if (a->shortcut() == pressed) {
                // Both steps count: returning true keeps the box from seeing the event and
                // claiming it, and ignoring it tells Qt that nobody has, so the shortcut runs.
                event->ignore();
                return true;
            }
    }
    return ui::Form::eventFilter(watched, event);
}

void TF_Preview::layOut()
{
    const int w = width();
    const int h = height();
    ToolBar1->setGeometry(0, 0, w, 55);
    Panel1->setGeometry(0, h - 15, w, 15);
    L_Status->setGeometry(4, 0, w - 8, 15);
    ppViewer1->setGeometry(0, 55, w, h - 55 - 15);
}

void TF_Preview::resizeEvent(QResizeEvent* event)
{
    ui::Form::resizeEvent(event);
    layOut();
}

void TF_Preview::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored. The preview is already running then and must not be set up again.
    if (event->spontaneous())
        return;
    // FormShow has to clear Executed before the focus reaches the page box, or a second showing
    // would skip producing its report.
    ui::dispatch([this] { FormShow(this); });
    // The first control in tab order takes the focus as the window opens.
    NumEdit1->setFocus(Qt::TabFocusReason);
}

// ---- handlers ---------------------------------------------------------------------------------

void TF_Preview::Execute(report::Report* Report)
{
    // The report is set before the window is shown, because showing it focuses the page box and
    // NumEdit1Enter then looks for a report.
    ppViewer1->setReport(Report);
    showModal();
}

void TF_Preview::FormShow(QObject*)
{
    Executed = false;
    // Without the blocker, going back to the first entry would run ZiriroComboBox1Change, which
    // sets the zoom and moves the focus.
    const QSignalBlocker quiet(ZiriroComboBox1);
    ZiriroComboBox1->setCurrentIndex(0);
}

void TF_Preview::NumEdit1Enter(QObject*)
{
    // The box is entered many times in one showing, for instance after each zoom choice; the flag
    // keeps the report from being produced again.
    if (Executed)
        return;
    if (ppViewer1->report()) {
        try {
            // The first page now; the viewer makes the rest while the person reads.
            ppViewer1->produce();
        } catch (const ui::Abort&) {
            // Cancelled before the first page was made: there is nothing to look at.
            QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
            // The queued close runs after the focus event has unwound, not in the middle of it.
            // The exception travels on to the ui::dispatch call around OnEnter, and Executed stays
            // false because its assignment is never reached.
            throw;
        }
    }
    Executed = true;
}

// If the box has the focus, setValue also selects the new number, so the next digit typed replaces
// it.
void TF_Preview::ppViewer1PageChange(QObject*) { NumEdit1->setValue(ppViewer1->absolutePageNo()); }

void TF_Preview::ppViewer1StatusChange(QObject*) { L_Status->setText(ppViewer1->statusText()); }

// Runs when the box is left and, through NumEdit1KeyDown, on Enter. The page number is not
// compared with the page count: the box has no range set, so its own check accepts any value and
// gotoPage receives the number as typed.
void TF_Preview::NumEdit1Exit(QObject*)
{
    // Value to text, text to integer: a pasted fraction fails here and the page stays.
    const int page = text::parseInteger(text::formatGeneral(double(NumEdit1->Value())));
    ppViewer1->gotoPage(page);
}

// Makes the page box the keyboard control of the viewer. Key is never set to 0, so the box still
// processes the press afterwards: Left scrolls the page and also moves the text cursor.
void TF_Preview::NumEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)
{
    QScrollBar* v = ppViewer1->verticalScrollBar();
    QScrollBar* h = ppViewer1->horizontalScrollBar();
    const int bottom = v->maximum(); // range less the visible height
    // Keys on the keypad carry an extra modifier, which is masked out so that Ctrl+End works there
    // too. Ctrl+Shift+End does not match and just scrolls.
    const bool exactlyCtrl = (Shift & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit(Sender);
        break;
    case Qt::Key_PageUp:
        // At the top of a page the previous one opens at its bottom, so reading goes on without a
        // jump. A page that fits the window has a scroll range of 0, so each press turns the page.
        if (v->value() == 0) {
            ppViewer1->priorPage();
            // The maximum is read again here, because the range may differ once the page has
            // changed.
            v->setValue(v->maximum());
        } else {
            // QScrollBar limits the value to its range. With a single step of 20, a press at 50
            // asks for -150 and stops at 0; the next press turns the page.
            v->setValue(v->value() - 10 * v->singleStep());
        }
        break;
    case Qt::Key_PageDown:
        // The mirror case: at the bottom the next page opens at its top.
        if (v->value() >= bottom) {
            ppViewer1->nextPage();
            v->setValue(0);
        } else {
            v->setValue(v->value() + 10 * v->singleStep());
        }
        break;
    case Qt::Key_End:
        if (exactlyCtrl)
            ppViewer1->lastPage();
        else
            v->setValue(v->maximum());
        break;
    case Qt::Key_Home:
        if (exactlyCtrl)
            ppViewer1->firstPage();
        else
            v->setValue(0);
        break;
    case Qt::Key_Left: h->setValue(h->value() - h->singleStep()); break;
    case Qt::Key_Right: h->setValue(h->value() + h->singleStep()); break;
    case Qt::Key_Up: v->setValue(v->value() - v->singleStep()); break;
    case Qt::Key_Down: v->setValue(v->value() + v->singleStep()); break;
    default: break;
    }
}

// The four page buttons only move the viewer; the number box follows through ppViewer1PageChange.
void TF_Preview::SpeedButton3Click(QObject*) { ppViewer1->firstPage(); }
void TF_Preview::SpeedButton4Click(QObject*) { ppViewer1->priorPage(); }
void TF_Preview::SpeedButton5Click(QObject*) { ppViewer1->nextPage(); }
void TF_Preview::SpeedButton6Click(QObject*) { ppViewer1->lastPage(); }

void TF_Preview::ZiriroComboBox1Change(QObject*)
{
    const QString item = ZiriroComboBox1->currentText();
    using Zoom = report::Viewer::ZoomSetting;
    if (item == QString::fromUtf8("Largura da Página")) {
        ppViewer1->setZoomSetting(Zoom::PageWidth);
    } else if (item == QString::fromUtf8("Página Inteira")) {
        ppViewer1->setZoomSetting(Zoom::WholePage);
    } else if (item == QStringLiteral("Tamanho Normal")) {
        ppViewer1->setZoomPercentage(100);
    } else if (item.endsWith(QLatin1Char('%'))) {
        bool ok = false;
        // Dropping the last character turns "75%" into 75. A text that is not a whole number
        // leaves the zoom as it was.
        const int percent = item.chopped(1).toInt(&ok);
        if (ok)
            ppViewer1->setZoomPercentage(percent);
    }
    // Back in the page box, the arrow and page keys move the report again instead of changing the
    // zoom entry.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::B_ImprimeClick(QObject*)
{
    try {
        // Only a file error is turned into a message here; other exceptions, a cancelled print
        // among them if it throws, pass on to the caller.
        ppViewer1->print();
    } catch (const file::FileError& falha) {
        // Printed to a file that could not be written: the old file stays, and the user reads why.
        ui::dialogs().messageBox(ui::MessageKind::Error, {}, falha.message());
    }
}
void TF_Preview::B_SairClick(QObject*) { close(ui::Result::Cancel); }
// The menu entry goes through the button, so both share one handler, and disabling the button
// would stop the shortcut as well.
void TF_Preview::Imprime1Click(QObject*) { B_Imprime->click(); }
void TF_Preview::Sair1Click(QObject*) { B_Sair->click(); }
// Entering the box selects its number, so the page can be typed straight away.
void TF_Preview::Irparapgina1Click(QObject*) { NumEdit1->setFocus(Qt::ShortcutFocusReason); }
// This takes the focus out of the page box if it was there, so its exit handler goes to the page
// typed in it.
void TF_Preview::Zoom1Click(QObject*) { ZiriroComboBox1->setFocus(Qt::ShortcutFocusReason); }
