// Sonogram: the analysis fed as audio passes, drawn on request.
#include "Sonogram.h"

#include "SonogramAnalysis.h"

Sonogram::Sonogram(int sampleRate) : analysis(std::make_unique<SonogramAnalysis>(sampleRate)) {}

Sonogram::~Sonogram() = default;

void Sonogram::add(const float* const* channels, int channelCount, long frames)
{
    if (channels == nullptr || channelCount < 1) {
        return;
    }
    analysis->add(channels, channelCount, frames);
}

SonogramColumns Sonogram::columns(std::vector<float>& lastColumn) const
{
    SonogramColumns result;
    for (std::size_t c = 0; c < analysis->columnCount(); ++c) {
        result.rows.push_back(analysis->column(c));
    }
    result.centres = analysis->columnCentres();
    // The frames since the last column (all of them, for a signal shorter
    // than the hop) get a column of their own.
    double lastCentre = 0.0;
    if (analysis->partialColumn(lastColumn, lastCentre)) {
        result.rows.push_back(lastColumn.data());
        result.centres.push_back(lastCentre);
    }
    result.frames = static_cast<double>(analysis->frameCount());
    result.sampleRate = analysis->rate();
    return result;
}

bool Sonogram::writePng(const std::string& path, const std::string& title, std::string& error) const
{
    std::vector<float> last;
    return writeSonogramPng(columns(last), path, title, error);
}

SonogramSurface Sonogram::picture(const std::string& title, std::string& error) const
{
    std::vector<float> last;
    return drawSonogram(columns(last), title, error);
}
