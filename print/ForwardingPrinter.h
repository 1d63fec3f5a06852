#pragma once
// A Printer that hands every call to another Printer. A printer that adds
// something to a few calls (progress, for one) derives from it and overrides
// only those; the rest go through unchanged.
#include "print/Printer.h"

#include <string>

namespace quarnell {

class ForwardingPrinter : public Printer {
public:
    // target must outlive this object.
    explicit ForwardingPrinter(Printer& target) : target_(target) {}

    Orientation orientation() const override { return target_.orientation(); }
    void setOrientation(Orientation orientation) override { target_.setOrientation(orientation); }
    int pageWidth() const override { return target_.pageWidth(); }
    int pageHeight() const override { return target_.pageHeight(); }
    int resolution() const override { return target_.resolution(); }
    void beginDoc() override { target_.beginDoc(); }
    void newPage() override { target_.newPage(); }
    void endDoc() override { target_.endDoc(); }
    void abortDoc() override { target_.abortDoc(); }
    void setFont(const FontSpec& font) override { target_.setFont(font); }
    void textOut(int x, int y, const std::string& text) override { target_.textOut(x, y, text); }
    SpoolResult learnPage(const std::string& printerName) override { return target_.learnPage(printerName); }
    std::string deliveryFile() const override { return target_.deliveryFile(); }

protected:
    Printer& target() { return target_; }

private:
    Printer& target_;
};

}  // namespace quarnell
