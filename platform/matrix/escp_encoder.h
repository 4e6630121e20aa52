#pragma once

#include "platform/matrix/matrix_export.h"

#include "platform/matrix/page.h"
#include "platform/matrix/page_setup.h"

#include <QByteArray>

#include <vector>

namespace matrix {

// Turns pages into ESC/P commands for 9- and 24-pin Epson-compatible printers.
//
// Job start: ESC @ (reset), the code page (see CodePage), ESC 2 (6 lpi) or ESC 0 (8 lpi),
// ESC C n (form length in lines; forms of more than 127 lines as ESC C NUL n in whole inches),
// then the default pitch.
// Page: the printer is at the top of a form. Each line that holds items is reached with CR and
// LFs; each item is placed with ESC $ nL nH (absolute position from the left margin in 1/60
// inch), preceded by a pitch switch when its pitch differs from the current one: ESC P (10 cpi)
// or ESC M (12 cpi), with SI (condensed: 10 -> 17, 12 -> 20 cpi) or DC2 (condensed off). Absolute
// positions make mixed pitches land where the columns of the default pitch put them. Every page
// ends with CR FF, so the next job also starts at the top of a form.
class ERP_MATRIX_EXPORT EscpEncoder {
public:
    explicit EscpEncoder(const PageSetup& setup);

    QByteArray jobStart();
    QByteArray page(const Page& page);
    // The same, appended to `out`: a writer reuses one buffer for every page.
    void page(const Page& page, QByteArray& out);

private:
    // Both write their commands at `bytes` and return the end of what they wrote: a page is
    // written into room reserved once, without a call per byte.
    char* switchPitch(int cpi, char* bytes);
    char* moveTo(double inches, char* bytes) const;

    PageSetup setup_;
    std::vector<const Item*> order_; // the page's items by position, kept for its capacity
    int currentCpi_ = 0;
    bool condensed_ = false;
    bool elite_ = false;
};

} // namespace matrix
