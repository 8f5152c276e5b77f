#pragma once
// The printing service: the current printer, its device settings and geometry, and print jobs
// made of sheets with a canvas. The gui implements it on QPrinter (a real printer or a PDF
// file); tests give fakes. Failures throw EPrinterError with the service's text.
#include <cstdint>
#include <string>

#include "platform/Errors.h"

class TCanvas;

class EPrinterError : public EAmpernikError {
public:
    using EAmpernikError::EAmpernikError;
};

struct TPrinterDeviceSettings {
    int32_t Copies = 1;
    bool Color = true;
    std::string DeviceName;
};

class TPrinter {
public:
    virtual ~TPrinter() = default;

    // Takes up the settings last chosen in the printer set-up dialog; throws without a usable
    // printer.
    virtual void Refresh() = 0;
    // The device settings, if the printer offers them.
    virtual bool DeviceSettings(TPrinterDeviceSettings& settings) = 0;
    // Logical dots per inch.
    virtual int32_t DpiX() const = 0;
    virtual int32_t DpiY() const = 0;
    // Unprintable left and top margins, in dots.
    virtual int32_t PhysicalOffsetX() const = 0;
    virtual int32_t PhysicalOffsetY() const = 0;
    // The printable area, in dots.
    virtual int32_t PageWidth() const = 0;
    virtual int32_t PageHeight() const = 0;

    virtual void BeginDoc(const std::string& title) = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    virtual void Abort() = 0;
    virtual bool Printing() const = 0;
    // The canvas of the current sheet; valid between BeginDoc and EndDoc. Its origin is the
    // corner of the printable area.
    virtual TCanvas* Canvas() = 0;
};
