#pragma once

#include "platform/ui/ui_export.h"

#include <QString>

namespace lang {
class Translator;
}

namespace ui {

// The texts of the progress windows (the pages counted while a report is made, printed or
// saved, and the button that stops the work), in Portuguese, Spanish and English. The language
// is that of translator(): Portuguese until a dispatcher linked to it switches it.
class ERP_UI_EXPORT ProgressTexts {
public:
    static lang::Translator& translator();

    static QString cancel(); // "Cancelar"
    static QString pages();  // "Páginas"
    // "Páginas: 3 de 10": what is counted, how many are done and of how many.
    static QString count(const QString& what, int done, int total);
};

} // namespace ui
