// Sonogram: the analysis fed as audio passes, drawn on request.
#include "Sonogram.h"

#include "SonogramAnalysis.h"
#include "SonogramPng.h"

Sonogram::Sonogram(int sampleRate) : analysis(std::make_unique<SonogramAnalysis>(sampleRate)) {}

Sonogram::~Sonogram() = default;

void Sonogram::add(const float* const* channels, int channelCount, long frames)
{
    if (channels == nullptr || channelCount < 1) {
        return;
    }
    analysis->add(channels, channelCount, frames);
}

bool Sonogram::writePng(const std::string& path, const std::string& title, std::string& error) const
{
    SonogramColumns columns;
    for (std::size_t c = 0; c < analysis->columnCount(); ++c) {
        columns.rows.push_back(analysis->column(c));
    }
    columns.centres = analysis->columnCentres();
    // The frames since the last column (all of them, for a signal shorter
    // than the hop) get a column of their own.
    std::vector<float> last;
    double lastCentre = 0.0;
    if (analysis->partialColumn(last, lastCentre)) {
        columns.rows.push_back(last.data());
        columns.centres.push_back(lastCentre);
    }
    columns.frames = static_cast<double>(analysis->frameCount());
    columns.sampleRate = analysis->rate();
    return writeSonogramPng(columns, path, title, error);
}
