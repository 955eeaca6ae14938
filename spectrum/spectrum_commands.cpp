#include "spectrum_commands.h"

#include "outputs.h"
#include "traces.h"
#include "transforms.h"

#include <array>

namespace spectrum {
namespace {

files::Outcome showInput(const files::DataDir& dir, const Stores& stores, files::Panel& panel)
{
    if (auto failed = files::ShowFileText(panel.display, dir, QStringLiteral("indexCH2.dat")))
        return failed;
    files::ShowEntries(panel.display, kPoints, stores.ValueTexts);
    return std::nullopt;
}

QStringList firstHalf(const auto& values)
{
    QStringList texts;
    texts.reserve(kBins);
    for (int n = 1; n <= kBins; ++n)
        texts.append(DynamicValue(values[n]).text());
    return texts;
}

} // namespace

files::Outcome RunCorrelation(const files::DataDir& dir, Stores& stores, files::Panel& panel)
{
    if (auto failed = showInput(dir, stores, panel))
        return failed;

    std::array<DynamicValue, kPoints + 1> centred;
    std::array<double, kPoints + 1> values{};
    std::array<double, kPoints + 1> centredNumbers{};
    for (int i = 1; i <= kPoints; ++i) {
        centred[i] = stores.ValueTexts[i] - DynamicValue(std::int16_t{133});
        values[i] = stores.ValueTexts[i].toNumber();
        centredNumbers[i] = centred[i].toNumber();
    }
    plot::DrawCentredTrace(panel.surface, centredNumbers);
    if (auto failed = WriteResultFile(dir, panel.display, QStringLiteral("X.dat"), firstHalf(centred)))
        return failed;

    const Spectrum s = Correlate(values);
    return WriteSpectrumOutputs(dir, stores, panel, s.re, s.im);
}

files::Outcome RunFastTransform(const files::DataDir& dir, Stores& stores, files::Panel& panel)
{
    if (auto failed = showInput(dir, stores, panel))
        return failed;

    std::array<std::int16_t, kPoints + 2> integers{};
    for (int i = 1; i <= kPoints + 1; ++i)
        integers[i] = stores.ValueTexts[i].toInt16();
    const Spectrum s = FastTransform(integers);
    if (auto failed = WriteResultFile(dir, panel.display, QStringLiteral("X.dat"), firstHalf(integers)))
        return failed;
    return WriteSpectrumOutputs(dir, stores, panel, s.re, s.im);
}

} // namespace spectrum
