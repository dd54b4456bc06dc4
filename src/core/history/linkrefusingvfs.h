#pragma once

// SQLite resolves a link at a database's own path and opens what it leads to;
// the log, its index and the rollback journal beside it it opens without
// following a link. Made SQLite's default, this file system layer opens the
// database at its own path too, without following a link there: a link
// planted in place of a journal fails to open, and nothing of where it leads
// is read or changed. Links among the folders above it are followed as before.
namespace LinkRefusingVfs {

// Installs it once per process, before the first journal is opened; false
// where SQLite has no file system layer to wrap.
bool install();

} // namespace LinkRefusingVfs
