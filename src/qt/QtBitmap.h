#pragma once
// TBitmap <-> QImage and Windows BMP files.
#include <QImage>
#include <QString>

#include "platform/Bitmap.h"

// An RGB32 image of the bitmap (an empty bitmap gives a null image).
QImage BitmapToQImage(const TBitmap& bitmap);
// The bitmap of any image; alpha is dropped.
TBitmap QImageToBitmap(const QImage& image);

// Reads any standard BMP (or other format Qt reads) from a regular file; false and an empty
// bitmap on failure.
bool LoadBmp(const QString& path, TBitmap& bitmap);
// Writes a 24-bit BMP through a temporary file (see QtSafeSave.h): a file error throws
// EInOutError naming the file and the reason; false only for an empty image.
bool SaveBmp(const QString& path, const TBitmap& bitmap);
bool SaveBmp(const QString& path, const QImage& image);
