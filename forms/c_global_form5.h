#pragma once

#include "platform/ui/form.h"

class QFrame;

namespace ui {
class ToolBar;
}

// The toolbar frame the library's data-entry and consultation windows derive from: a white
// toolbar panel across the top with a bottom line under it.
class TF_Global_Form5 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);
    ~TF_Global_Form5() override;

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    ui::ToolBar* ToolBar1;
    QFrame* Bevel_Panel;
    QFrame* Panel_Separator_1;

protected:
    void showEvent(QShowEvent* event) override;
    // Client area of the form: a single border keeps it fixed; a sizeable form sets its
    // starting size only.
    void setClientSize(int width, int height, bool sizeable);
};

// Builds the toolbar frame on any form; TF_Print_Form5 repeats it without deriving from here.
struct TBarraForm5 {
    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    ui::ToolBar* ToolBar1;
    QFrame* Bevel_Panel;
};
TBarraForm5 CriaBarraForm5(QWidget* Form);
