#pragma once

#include "gui/CVuMeter.h"

namespace VSTGUI {

// The editor's meter in one of four looks: an LED bar lit from the bottom
// up or, inverted, from the top down, keeping the base meter's decay; or a
// needle film strip with value 0 on the first frame or, inverted, on a rest
// frame and value 1 on the first frame, without decay. Always vertical.
class CVuMeterVR : public CVuMeter
{
public:
    // The needle defaults, replaced by the factory for analog meters.
    static constexpr double kDefaultZeroFrame = 52.0;
    static constexpr double kDefaultFrameHeight = 65.0;
    static constexpr double kDefaultFrameCount = 80.0;

    CVuMeterVR(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32_t nbLed, bool invertedMode,
               bool analogMode, int32_t style);

    void draw(CDrawContext* context) override;

    bool isInvertedMode() const { return invertedMode; }
    bool isAnalogMode() const { return analogMode; }
    // Inverted analog look: where value 0 rests, in frames.
    void setZeroFrame(double frame) { zeroFrame = frame; }
    double getZeroFrame() const { return zeroFrame; }
    // Analog looks: the strip's frame height in pixels and its frame count.
    void setFrameHeight(double height) { frameHeight = height; }
    double getFrameHeight() const { return frameHeight; }
    void setFrameCount(double count) { frameCount = count; }
    double getFrameCount() const { return frameCount; }

private:
    void drawLeds(CDrawContext* context, CBitmap* onBitmap);
    void drawNeedle(CDrawContext* context);
    // The offset of the needle's frame; 0 (the first frame) where the value,
    // the frame height or the frame count gives none.
    double needleOffset() const;

    bool invertedMode;
    bool analogMode;
    double zeroFrame = kDefaultZeroFrame;
    double frameHeight = kDefaultFrameHeight;
    double frameCount = kDefaultFrameCount;
};

} // namespace VSTGUI
