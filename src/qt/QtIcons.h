#pragma once
// The program's own pictograms for the command buttons, drawn with QPainter at the size asked
// for in the application's palette: no image files to decode at start, sharp at every size, and
// greyed out from the palette's disabled colours when the button is.
#include <QIcon>

enum class TPictogram {
    NewPage,        // "Wyczyść": a blank page with a folded corner
    Open,           // "Otwórz": an open folder
    Save,           // "Zapisz": a diskette
    Compute,        // "Oblicz": a play triangle
    Print,          // "Drukuj": a printer
    ExportPicture,  // "Eksport w BMP": a framed landscape
    List,           // "Lista elementów": a bulleted list
    Undo,           // "Cofnij": an arrow turning back to the left
    Redo,           // "Ponów": the same arrow to the right
    Spice,          // "Eksport SPICE": a page with a waveform
};
inline constexpr int kPictogramCount = 10;

QIcon PictogramIcon(TPictogram which);

// The picture file as an icon, read when a picture is first asked for rather than at once:
// the window icon costs the start-up nothing where the platform never shows it. Null when
// the file does not exist.
QIcon FileIconOnDemand(const QString& path);
