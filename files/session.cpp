// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/session.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "files/writing.h"
#include "values/record.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

QString SessionChannelLabel(const SessionOptions& options)
{
    const QString unit =
        options.calibration.none() ? QStringLiteral("counts") : options.calibration.unit; // never translated: a name
    if (unit == QLatin1String("V"))
        return options.channel;
    return options.channel + QLatin1String(" (") + unit + QLatin1Char(')');
}

// The format's readers know no unit or calibration: a calibration goes as
// comment lines (which the format lets readers skip), so that this program
// can read counts back; counts as they came need none.
QByteArray SessionMetadata(const SessionOptions& options)
{
    const Calibration& c = options.calibration;
    // The library release whose session format this is: readers may check it.
    QByteArray text = "[global]\nsigrok version=0.5.2\n\n[device 1]\n";
    // No "capturefile": it names the logic samples, and a reader then looks for them.
    if (options.samplerateHz > 0)
        text += "samplerate=" + SamplerateText(options.samplerateHz) + '\n';
    text += "total analog=1\nanalog1=" + SessionChannelLabel(options).toUtf8() + '\n';
    if (c.none())
        return text;
    text += "# korvane gain=" + QByteArray::number(c.gain, 'g', 17) + '\n';
    text += "# korvane offset=" + QByteArray::number(c.offset, 'g', 17) + '\n';
    if (!c.unit.isEmpty())
        text += "# korvane unit=" + c.unit.toUtf8() + '\n';
    return text;
}

std::optional<std::int16_t> CountOfValue(float value, const Calibration& c)
{
    if (std::isnan(value))
        return std::int16_t{-1};
    const double counts = (static_cast<double>(value) - c.offset) / c.gain;
    const double nearest = std::round(counts);
    // How far float32 may have moved a count; past half a count, a
    // calibration that fine cannot be undone, and the nearest count is taken.
    const float magnitude = std::abs(value);
    const double step = std::nextafter(magnitude, std::numeric_limits<float>::infinity()) - magnitude;
    const double tolerance = step / std::abs(c.gain) + 1e-9;
    if (!(nearest >= 0 && nearest <= 255) || (tolerance < 0.5 && std::abs(counts - nearest) > tolerance))
        return std::nullopt;
    return static_cast<std::int16_t>(nearest);
}

namespace {

constexpr qint64 kFrameBytes = static_cast<qint64>(values::kSamples) * sizeof(float);

} // namespace

SessionWriter::~SessionWriter()
{
    dropSpool();
}

void SessionWriter::dropSpool()
{
    if (fd_ < 0)
        return;
    ::unlink(QFile::encodeName(spool_).constData()); // while still locked: the next writer makes its own
    ::close(fd_);
    fd_ = -1;
}

panel::Outcome SessionWriter::refuse(const QString& reason)
{
    dropSpool();
    return panel::Outcome::Failed(
        QCoreApplication::translate("files", "Cannot write the session %1: %2.").arg(path_, reason));
}

panel::Outcome SessionWriter::open(const QString& path, const SessionOptions& options)
{
    dropSpool();
    path_ = path;
    options_ = options;
    frames_ = 0;
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return refuse(S_ISDIR(st.st_mode)        ? QCoreApplication::translate("files", "it is a directory")
                          : S_ISFIFO(st.st_mode) ? QCoreApplication::translate("files", "it is a named pipe")
                                                 : QCoreApplication::translate("files", "it is not a file"));
    const QFileInfo info(path);
    // Beside the session, on its disk (/tmp may be memory), under a name of
    // its own: the lock on it is the session's.
    spool_ = info.absolutePath() + QLatin1String("/.") + info.fileName() + QLatin1String(".frames");
    frame_.resize(static_cast<std::size_t>(values::kSamples));
    return openSpool();
}

// The spool opened and locked; one that another writer let go of (and
// removed) between this one's open and its lock is opened again. What is
// not this writer's to remove is left where it is.
panel::Outcome SessionWriter::openSpool()
{
    const QByteArray name = QFile::encodeName(spool_);
    const auto leave = [this](const QString& reason) {
        ::close(fd_);
        fd_ = -1;
        return refuse(reason);
    };
    for (int attempt = 0; attempt < 8; ++attempt) {
        fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK, 0666);
        if (fd_ < 0)
            return refuse(WriteErrorWords(errno));
        struct stat own { };
        if (::fstat(fd_, &own) != 0)
            return leave(WriteErrorWords(errno));
        if (!S_ISREG(own.st_mode))
            return leave(QCoreApplication::translate("files", "its spool %1 is not a file").arg(spool_));
        if (const panel::Outcome locked = LockForWriting(fd_, path_); !locked.ok()) {
            ::close(fd_);
            fd_ = -1;
            return locked;
        }
        struct stat named { };
        if (::stat(name.constData(), &named) == 0 && named.st_dev == own.st_dev && named.st_ino == own.st_ino) {
            if (::ftruncate(fd_, 0) != 0) // what a stopped writer left is no part of this session
                return refuse(WriteErrorWords(errno));
            return panel::Outcome::Done();
        }
        ::close(fd_);
        fd_ = -1;
    }
    return refuse(QCoreApplication::translate("files", "another program keeps replacing its spool %1").arg(spool_));
}

// The frame goes to the spool at once: a write that fails is said now, and
// the session is made of the whole frames before it.
panel::Outcome SessionWriter::append(std::span<const std::int16_t> samples)
{
    if (fd_ < 0)
        return panel::Outcome::Failed(
            WritingStoppedText(path_, QCoreApplication::translate("files", "the file is not open"), frames_, true));
    const Calibration& c = options_.calibration;
    frame_.assign(static_cast<std::size_t>(values::kSamples), std::numeric_limits<float>::quiet_NaN());
    for (std::size_t i = 0; i < frame_.size() && i < samples.size(); ++i)
        if (samples[i] >= 0)
            frame_[i] = static_cast<float>(samples[i] * c.gain + c.offset);
    for (float& f : frame_)
        f = std::bit_cast<float>(qToLittleEndian(std::bit_cast<quint32>(f)));
    if (const int error = WriteAll(fd_, reinterpret_cast<const char*>(frame_.data()), kFrameBytes); error != 0) {
        static_cast<void>(::ftruncate(fd_, frames_ * kFrameBytes) == 0); // no part of a frame in the archive
        const QString unwritten = writeArchive();
        dropSpool();
        return panel::Outcome::Failed(WritingStoppedText(path_, WriteErrorWords(error), frames_, unwritten.isEmpty()));
    }
    ++frames_;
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

// libzip's error in the words a recording uses when the system gave it.
QString zipErrorWords(zip_error_t* error)
{
    if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0)
        return WriteErrorWords(zip_error_code_system(error));
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

} // namespace

// The archive from the spool; libzip writes it under a temporary name and
// renames it into place, so a reader sees the old file or the whole new one.
QString SessionWriter::writeArchive()
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path_).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        const QString reason = zipErrorWords(&e);
        zip_error_fini(&e);
        return reason;
    }
    const QByteArray version("2"), metadata = SessionMetadata(options_);
    bool added = addBuffer(archive, "version", version) && addBuffer(archive, "metadata", metadata);
    const QByteArray spool = QFile::encodeName(spool_);
    const qint64 bytes = frames_ * kFrameBytes, chunkBytes = kSessionFramesPerChunk * kFrameBytes;
    for (qint64 start = 0, n = 1; added && start < bytes; start += chunkBytes, ++n) {
        const QByteArray name = "analog-1-1-" + QByteArray::number(n);
        zip_source_t* source = zip_source_file(archive, spool.constData(), static_cast<zip_uint64_t>(start),
                                               std::min(chunkBytes, bytes - start));
        added = source && zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) >= 0;
        if (!added)
            zip_source_free(source);
    }
    if (!added || zip_close(archive) != 0) {
        const QString reason = zipErrorWords(zip_get_error(archive));
        zip_discard(archive);
        return reason;
    }
    return {};
}

panel::Outcome SessionWriter::close()
{
    if (fd_ < 0)
        return panel::Outcome::Done();
    const QString unwritten = writeArchive();
    dropSpool();
    if (!unwritten.isEmpty())
        return panel::Outcome::Failed(WritingStoppedText(path_, unwritten, frames_, false));
    return panel::Outcome::Done();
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
    // The unit this program put in the name is no part of it.
    if (const QString unit = SessionChannelLabel({QString(), 0, options_.calibration});
        !unit.isEmpty() && options_.channel.size() > unit.size() && options_.channel.endsWith(unit))
        options_.channel.chop(unit.size());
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
