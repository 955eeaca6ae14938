#include "outputs.h"

#include "traces.h"
#include "transforms.h"

#include <cmath>

namespace spectrum {
namespace {

template <typename TextOf>
QStringList binTexts(TextOf textOf)
{
    QStringList texts;
    texts.reserve(kBins);
    for (int n = 1; n <= kBins; ++n)
        texts.append(textOf(n));
    return texts;
}

} // namespace

files::Outcome WriteResultFile(const files::DataDir& dir, files::EntryDisplay& display,
                               const QString& name, const QStringList& texts)
{
    files::EntryFile file(dir, name);
    if (auto failed = file.open())
        return failed;
    for (int n = 1; n <= kBins; ++n)
        file.WriteEntry(display, n, texts[n - 1]);
    return file.close();
}

void ComputeMagnitude(Stores& stores, std::span<const double> re, std::span<const double> im)
{
    for (int n = 1; n <= kBins; ++n) {
        const double scaledRe = re[n] / 64;
        const double scaledIm = im[n] / 64;
        stores.ScaledRe[n] = DynamicValue(scaledRe);
        stores.ScaledIm[n] = DynamicValue(scaledIm);
        const double r = scaledRe * scaledRe;
        const double s = scaledIm * scaledIm;
        stores.Magnitude[n] = std::sqrt(r + s);
    }
}

files::Outcome WriteSpectrumOutputs(const files::DataDir& dir, Stores& stores, files::Panel& panel,
                                    std::span<const double> re, std::span<const double> im)
{
    auto& display = panel.display;
    if (auto failed = WriteResultFile(dir, display, QStringLiteral("indexREX.dat"),
                                      binTexts([&](int n) { return doubleText(re[n]); })))
        return failed;
    if (auto failed = WriteResultFile(dir, display, QStringLiteral("indexIMX.dat"),
                                      binTexts([&](int n) { return doubleText(im[n]); })))
        return failed;
    ComputeMagnitude(stores, re, im);
    if (auto failed = WriteResultFile(dir, display, QStringLiteral("SPEKTR-M.dat"),
                                      binTexts([&](int n) { return doubleText(stores.Magnitude[n]); })))
        return failed;
    plot::DrawSpectrumTrace(panel.surface, stores.Magnitude);
    return std::nullopt;
}

} // namespace spectrum
