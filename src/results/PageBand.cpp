#include "results/PageBand.h"

#include <string>

#include "platform/Cp1250.h"

void RecordPageBand(TEditor& ed) {
    static const std::string sTitle = Utf8ToCp1250Lossy("ROZWIĄZYWANIE OBWODÓW ELEKTRYCZNYCH");
    TLumoPage& pg = ed.Page;
    pg.NewPage();
    pg.SetBrushColor(clWhite);
    pg.SetBrushStyle(bsClear);
    pg.SetPenColor(clGray);
    pg.SetPenWidth(0.35L);
    pg.StretchBitmap(0, -10, 30, -5, &ed.BoardPicture);
    pg.StretchBitmap(130, -10, 160, -5, &ed.BoardPicture);
    pg.SetBrushStyle(bsClear);
    pg.SetTextJustify(tjCenter | tjMiddle);
    pg.SetFontColor(clBlack);
    pg.SetFontStyle(fsBold | fsUnderline);
    pg.SetFontHeight(5);
    pg.TextOut(80, -7.5L, sTitle);
}
