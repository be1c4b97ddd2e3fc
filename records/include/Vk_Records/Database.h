#pragma once

#include <QString>

#include <Vk_Records/Export.h>

/// The records of an office over SQL: an embedded SQLite file or a PostgreSQL server.
namespace Vk_Records {

/// Numbers of the failures (Vk_DocQuery::Failure) that a database gives rise to. Their texts are in
/// Russian, name the database, never its password, and say what to do; what the database itself
/// said stands behind, in a line of its own, where that helps.
enum DatabaseFailureNumber : qint32 {
    DatabaseAddressBad = 3000,   ///< the address cannot be read
    DatabaseNotOpen = 3001,      ///< a record was asked for while no database is open
    DatabaseUnreachable = 3002,  ///< no folder, no file any more, no permission, no server
    DatabaseBusy = 3003,         ///< another program holds the database; told after a few seconds
    DatabaseForeign = 3004,      ///< not a database, or one of another program
    DatabaseTooNew = 3005,       ///< made by a newer version of this library
    DatabaseDamaged = 3006,      ///< a table is gone or a page unreadable
    DatabaseFull = 3007,         ///< no room on the disk
    DatabaseConnectionLost = 3008,  ///< the server has gone; the next request connects anew
    DatabaseQueryFailed = 3009,     ///< any other refusal of the database
    RecordMissing = 3010,           ///< SetID of an identity that is not there
    DatabaseEmpty = 3011,           ///< no file, or no tables, and nobody asked for new ones
    DatabaseDiskFailed = 3012,      ///< the disk of the database cannot be read or written
};

/// What becomes of a database that is missing or holds nothing yet.
enum class NewDatabase {
    WithSampleOffice,  ///< tables and an invented office to try things on
    Empty,             ///< tables alone
    Refused,           ///< nothing: DatabaseEmpty is raised
};

/// Opens the office at the address and enters the record classes and the providers into the class
/// registry. Until CloseDatabase every thread reads through a connection of
/// its own.
///
///     sqlite:/path/office.db
///     postgresql://user:password@server:5432/office?sslmode=require
///
/// or postgres:// for the latter. The program vk_make_office makes an office; a new one is made
/// here only if aNew says so by name. Then a file that is missing is made, its folder is not, nor
/// is what a link leads to that leads nowhere. The tables of a server are looked for along the
/// search path of its user, where requests see them. User, password, server and port may be left
/// out; what follows the question mark goes to the server's client library, a folder of sockets as
/// host=/folder. Percent escapes stand for what such an address cannot hold.
///
/// An office that an earlier version has made is brought up to this one, step by step, each in one
/// transaction: whoever opens it first must be allowed to change its tables. If a step fails, the
/// office stays as it was and is refused. Added columns and indexes are kept.
///
/// What follows "sqlite:" is the name of a file as the system knows it, without escapes. One that
/// could be an address with a password in it, such as "host:word@place" or with "://", is refused;
/// so is a path with "@" behind a colon, which would have to be shown in failures.
///
/// May be called on any thread, once the QCoreApplication is there, which finds the drivers. The
/// office stays open until CloseDatabase or until another one has been opened; records that were
/// read of it live on. A connection is closed at the end of its thread, or when the thread next
/// asks after the office was closed. A file that is deleted, or another put in its place, while a
/// thread is connected to it stays the file that this thread reads, as the system keeps it until
/// then; a thread that connects later is told that it is gone, or reads the new one. After putting
/// a file in its place, open it again.
///
/// New tables are made and filled in one transaction, all or none; whoever opens the same database
/// meanwhile waits for it. Nothing is ever removed: a file that could not be filled stays, empty.
/// Raises Vk_DocQuery::Failure with one of the numbers above: DatabaseAddressBad, DatabaseEmpty,
/// DatabaseForeign, DatabaseTooNew, DatabaseDamaged, DatabaseUnreachable, DatabaseBusy,
/// DatabaseFull, DatabaseDiskFailed, DatabaseConnectionLost or DatabaseQueryFailed. An office that
/// was open before then stays open, with its classes.
///
/// No wait for a lock is longer than 5 seconds, nor is one for a server that does not answer the
/// call, counted for each of its addresses, or that can no longer be reached. A server that can be
/// reached may work on a request as long as it needs. What the address says about waits counts more
/// (connect_timeout, tcp_user_timeout, keepalives_idle, keepalives_interval, keepalives_count).
VK_RECORDS_EXPORT void OpenDatabase(const QString &aAddress,
                                    NewDatabase aNew = NewDatabase::Refused);

/// Ends the use of the office. Records read before stay as they are; a request after it raises
/// DatabaseNotOpen. Nothing open is no failure.
VK_RECORDS_EXPORT void CloseDatabase();

}  // namespace Vk_Records
