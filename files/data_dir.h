#pragma once

#include <QString>

namespace files {

// The one directory of the data files. Names are matched without regard to
// letter case, so "indexCh2.dat" finds "indexCH2.dat", and a name written
// again replaces the file that is already there under another case.
class DataDir {
public:
    explicit DataDir(QString path)
        : path_(std::move(path))
    {
    }

    const QString& path() const { return path_; }
    bool exists() const;

    // The path the name stands for: the file of that name when there is one,
    // else one whose name differs only in letter case, else the name as given.
    QString resolve(const QString& name) const;

private:
    QString path_;
};

} // namespace files
