#include "cli/beacon_format.h"

#include "decoder/field_table.h"
#include "decoder/frame_format.h"

namespace orvanta::cli {

namespace {

// Cut-number letters stand in for digits in some fields only: in a frame
// they come several times less often than a hexadecimal digit (9 % of the
// body characters of samples/beacons.txt, against a third if all were
// alike). Short as they are, a faded digit is often read as one without
// this; a third is on the safe side of what the sample shows (a fifth).
constexpr double CutLetterWeight = 1.0 / 3.0;

} // namespace

cw::FrameFormat BeaconFrameFormat()
{
    cw::FrameFormat format;
    format.head.assign(FrameHead.begin(), FrameHead.end());
    format.body = HexadecimalDigits;
    for (const CutNumber &cut : CutNumbers) {
        format.body.push_back(cut.letter);
        format.rarer.push_back(cut.letter);
    }
    format.rarerWeight = CutLetterWeight;
    format.rarerEnd = FieldsEnd;
    format.pairedHead.emplace_back(SatelliteLetterAt, ModelLetterAt);
    format.closing = FrameClosing;
    format.length = FrameLength;
    return format;
}

cw::DecoderOptions BeaconDecoderOptions(double toneHz, double wordsPerMinute)
{
    cw::DecoderOptions options;
    options.toneHz = toneHz;
    options.wordsPerMinute = wordsPerMinute;
    options.frame = BeaconFrameFormat();
    return options;
}

} // namespace orvanta::cli
