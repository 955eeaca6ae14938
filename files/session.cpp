// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/session.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "values/record.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include <zip.h>

namespace files {

QByteArray SamplerateText(std::uint64_t hz)
{
    struct Prefix {
        std::uint64_t factor;
        const char* unit;
    };
    for (const Prefix& p : {Prefix{1'000'000'000, " GHz"}, Prefix{1'000'000, " MHz"}, Prefix{1'000, " kHz"}})
        if (hz >= p.factor && hz % p.factor == 0)
            return QByteArray::number(static_cast<qulonglong>(hz / p.factor)) + p.unit;
    return QByteArray::number(static_cast<qulonglong>(hz)) + " Hz";
}

// The format's readers know no unit or calibration: those go as comment lines
// (which the format lets readers skip), so that this program can read counts back.
QByteArray SessionMetadata(const SessionOptions& options)
{
    const Calibration& c = options.calibration;
    // The library release whose session format this is: readers may check it.
    QByteArray text = "[global]\nsigrok version=0.5.2\n\n[device 1]\n";
    // No "capturefile": it names the logic samples, and a reader then looks for them.
    if (options.samplerateHz > 0)
        text += "samplerate=" + SamplerateText(options.samplerateHz) + '\n';
    text += "total analog=1\nanalog1=" + options.channel.toUtf8() + '\n';
    text += "# korvane gain=" + QByteArray::number(c.gain, 'g', 17) + '\n';
    text += "# korvane offset=" + QByteArray::number(c.offset, 'g', 17) + '\n';
    text += "# korvane unit=" + c.unit.toUtf8() + '\n';
    return text;
}

FrameFormat FormatOfName(const QString& path)
{
    return path.endsWith(QLatin1String(".sr"), Qt::CaseInsensitive) ? FrameFormat::Session : FrameFormat::Csv;
}

SessionWriter::~SessionWriter()
{
    spool_.reset();
}

panel::Outcome SessionWriter::fail(const QString& reason)
{
    spool_.reset();
    chunk_.clear();
    chunkEnds_.clear();
    return panel::Outcome::Failed(
        QCoreApplication::translate("files", "Cannot write the session %1: %2.").arg(path_, reason));
}

panel::Outcome SessionWriter::open(const QString& path, const SessionOptions& options)
{
    spool_.reset();
    path_ = path;
    options_ = options;
    frames_ = 0;
    chunk_.clear();
    chunkEnds_.clear();
    const QFileInfo info(path);
    if (info.isDir())
        return fail(QCoreApplication::translate("files", "it is a directory"));
    // Beside the session, on its disk: /tmp may be memory.
    spool_ = std::make_unique<QTemporaryFile>(info.absolutePath() + QLatin1String("/.") + info.fileName() +
                                              QLatin1String(".frames-XXXXXX"));
    if (!spool_->open())
        return fail(spool_->errorString());
    chunk_.reserve(static_cast<std::size_t>(kSessionFramesPerChunk) * values::kSamples);
    return panel::Outcome::Done();
}

panel::Outcome SessionWriter::append(std::span<const std::int16_t> samples)
{
    if (!spool_)
        return panel::Outcome::Failed(QCoreApplication::translate("files", "Cannot write the session %1: %2.")
                                          .arg(path_, QCoreApplication::translate("files", "the file is not open")));
    const Calibration& c = options_.calibration;
    for (std::int16_t v : samples)
        chunk_.push_back(v < 0 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(v * c.gain + c.offset));
    ++frames_;
    if (frames_ % kSessionFramesPerChunk == 0)
        return flushChunk();
    return panel::Outcome::Done();
}

panel::Outcome SessionWriter::flushChunk()
{
    if (chunk_.empty())
        return panel::Outcome::Done();
    for (float& f : chunk_)
        f = std::bit_cast<float>(qToLittleEndian(std::bit_cast<quint32>(f)));
    const qint64 bytes = static_cast<qint64>(chunk_.size() * sizeof(float));
    if (spool_->write(reinterpret_cast<const char*>(chunk_.data()), bytes) != bytes || !spool_->flush())
        return fail(spool_->errorString());
    chunkEnds_.push_back(spool_->pos());
    chunk_.clear();
    return panel::Outcome::Done();
}

namespace {

// libzip's sources of the buffer given to it; freed by the archive once added.
bool addBuffer(zip_t* archive, const char* name, const QByteArray& bytes)
{
    zip_source_t* source = zip_source_buffer(archive, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
    if (source && zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) >= 0)
        return true;
    zip_source_free(source);
    return false;
}

} // namespace

// The archive from the spool; libzip writes it under a temporary name and
// renames it into place, so a reader sees the old file or the whole new one.
panel::Outcome SessionWriter::writeArchive()
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path_).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        const QString reason = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
        return fail(reason);
    }
    const QByteArray version("2"), metadata = SessionMetadata(options_);
    bool added = addBuffer(archive, "version", version) && addBuffer(archive, "metadata", metadata);
    const QByteArray spool = QFile::encodeName(spool_->fileName());
    qint64 start = 0;
    for (std::size_t i = 0; added && i < chunkEnds_.size(); ++i) {
        const QByteArray name = "analog-1-1-" + QByteArray::number(static_cast<qulonglong>(i + 1));
        zip_source_t* source =
            zip_source_file(archive, spool.constData(), static_cast<zip_uint64_t>(start), chunkEnds_[i] - start);
        added = source && zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) >= 0;
        if (!added)
            zip_source_free(source);
        start = chunkEnds_[i];
    }
    if (!added || zip_close(archive) != 0) {
        const QString reason = QString::fromLocal8Bit(zip_strerror(archive));
        zip_discard(archive);
        return fail(reason);
    }
    return panel::Outcome::Done();
}

panel::Outcome SessionWriter::close()
{
    if (!spool_)
        return panel::Outcome::Done();
    if (const panel::Outcome flushed = flushChunk(); !flushed.ok())
        return flushed;
    const panel::Outcome written = writeArchive();
    spool_.reset();
    chunkEnds_.clear();
    return written;
}

} // namespace files

namespace files {

namespace {

// "analog-1-1-N": N, or 0 for any other name.
std::uint64_t chunkNumber(const char* name)
{
    const QByteArray n(name ? name : "");
    if (!n.startsWith("analog-1-1-"))
        return 0;
    bool ok = false;
    const qulonglong number = n.mid(11).toULongLong(&ok);
    return ok ? number : 0;
}

double numberAfter(const QByteArray& line, const QByteArray& key, double otherwise)
{
    bool ok = false;
    const double v = line.mid(key.size()).trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : otherwise;
}

// "1 kHz", "2500", "2.5 MHz" as hertz.
std::uint64_t samplerateOf(QByteArray text)
{
    text = text.trimmed();
    double factor = 1;
    for (const auto& [suffix, f] :
         {std::pair{"GHz", 1e9}, std::pair{"MHz", 1e6}, std::pair{"kHz", 1e3}, std::pair{"Hz", 1.0}})
        if (text.endsWith(suffix)) {
            text = text.chopped(static_cast<qsizetype>(std::strlen(suffix))).trimmed();
            factor = f;
            break;
        }
    bool ok = false;
    const double v = text.toDouble(&ok) * factor;
    return ok && v > 0 && v < 1e18 ? static_cast<std::uint64_t>(std::llround(v)) : 0;
}

QByteArray entryText(zip_t* archive, const char* name, zip_uint64_t most)
{
    zip_stat_t st;
    zip_file_t* file = zip_fopen(archive, name, 0);
    if (!file || zip_stat(archive, name, 0, &st) != 0 || st.size > most) {
        if (file)
            zip_fclose(file);
        return {};
    }
    QByteArray text(static_cast<qsizetype>(st.size), '\0');
    const zip_int64_t n = zip_fread(file, text.data(), st.size);
    zip_fclose(file);
    return n == static_cast<zip_int64_t>(st.size) ? text : QByteArray();
}

} // namespace

SessionReader::~SessionReader()
{
    closeArchive();
}

void SessionReader::closeArchive()
{
    if (chunk_)
        zip_fclose(chunk_);
    if (archive_)
        zip_discard(archive_); // read only: nothing to write
    chunk_ = nullptr;
    archive_ = nullptr;
}

panel::Outcome SessionReader::readMetadata()
{
    const auto notASession = [this](const QString& why) {
        return panel::Outcome::Failed(
            QCoreApplication::translate("files", "%1 is not a session this program reads: %2.").arg(path_, why));
    };
    if (entryText(archive_, "version", 16).trimmed() != "2")
        return notASession(QCoreApplication::translate("files", "its version is not 2"));
    const QByteArray metadata = entryText(archive_, "metadata", 1 << 20);
    options_ = SessionOptions{};
    int analog = 0;
    for (QByteArray line : metadata.split('\n')) {
        line = line.trimmed();
        const qsizetype equals = line.indexOf('=');
        const QByteArray key = line.left(equals).trimmed(), value = line.mid(equals + 1).trimmed();
        if (key == "samplerate")
            options_.samplerateHz = samplerateOf(value);
        else if (key == "total analog")
            analog = value.toInt();
        else if (key == "analog1")
            options_.channel = QString::fromUtf8(value);
        else if (key == "# korvane gain")
            options_.calibration.gain = numberAfter(value, {}, 1);
        else if (key == "# korvane offset")
            options_.calibration.offset = numberAfter(value, {}, 0);
        else if (key == "# korvane unit")
            options_.calibration.unit = QString::fromUtf8(value);
    }
    if (analog < 1)
        return notASession(QCoreApplication::translate("files", "it holds no analog channel"));
    if (options_.calibration.gain == 0)
        options_.calibration.gain = 1;
    return panel::Outcome::Done();
}

panel::Outcome SessionReader::open(const QString& path)
{
    closeArchive();
    path_ = path;
    error_.clear();
    chunks_.clear();
    nextChunk_ = 0;
    bytesRead_ = totalBytes_ = 0;
    int code = 0;
    archive_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive_)
        return panel::Outcome::Failed(QCoreApplication::translate("files", "Cannot open %1: %2.")
                                          .arg(path, QCoreApplication::translate("files", "it is not a zip archive")));
    if (const panel::Outcome read = readMetadata(); !read.ok()) {
        closeArchive();
        return read;
    }
    std::vector<std::pair<std::uint64_t, std::uint64_t>> numbered; // (N, entry)
    const zip_int64_t entries = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        zip_stat_t st;
        const auto index = static_cast<zip_uint64_t>(i);
        if (const std::uint64_t n = chunkNumber(zip_get_name(archive_, index, 0));
            n > 0 && zip_stat_index(archive_, index, 0, &st) == 0) {
            numbered.emplace_back(n, index);
            totalBytes_ += static_cast<qint64>(st.size);
        }
    }
    std::sort(numbered.begin(), numbered.end());
    for (const auto& [n, index] : numbered)
        chunks_.push_back(index);
    frame_.resize(static_cast<std::size_t>(values::kSamples) * sizeof(float));
    return panel::Outcome::Done();
}

bool SessionReader::openChunk()
{
    if (chunk_)
        zip_fclose(chunk_);
    chunk_ = nullptr;
    if (nextChunk_ >= chunks_.size())
        return false;
    chunk_ = zip_fopen_index(archive_, chunks_[nextChunk_++], 0);
    if (!chunk_)
        error_ = QString::fromLocal8Bit(zip_strerror(archive_));
    return chunk_ != nullptr;
}

// A frame may cross from one chunk into the next: chunks are one stream.
bool SessionReader::next(std::vector<float>& values)
{
    if (!archive_)
        return false;
    std::size_t filled = 0;
    while (filled < frame_.size()) {
        if (!chunk_ && !openChunk())
            return false;
        const zip_int64_t n = zip_fread(chunk_, frame_.data() + filled, frame_.size() - filled);
        if (n < 0) {
            error_ = QString::fromLocal8Bit(zip_file_strerror(chunk_));
            return false;
        }
        if (n == 0 && !openChunk())
            return false; // the end; part of a frame at it is not a frame
        filled += static_cast<std::size_t>(n);
        bytesRead_ += n;
    }
    values.resize(static_cast<std::size_t>(values::kSamples));
    for (std::size_t i = 0; i < values.size(); ++i) {
        quint32 bits = 0;
        std::memcpy(&bits, frame_.data() + i * sizeof(float), sizeof bits);
        values[i] = std::bit_cast<float>(qFromLittleEndian(bits));
    }
    return true;
}

} // namespace files
