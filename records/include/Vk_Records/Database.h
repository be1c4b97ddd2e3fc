#pragma once

#include <QString>

#include <Vk_Records/Export.h>

/// The records of an office over SQL: an embedded SQLite file or a PostgreSQL server.
namespace Vk_Records {

/// Numbers of the failures (Vk_DocQuery::Failure) that a database gives rise to. Their texts are in
/// Russian, name the database, never its password, and say what to do.
enum DatabaseFailureNumber : qint32 {
    DatabaseAddressBad = 3000,   ///< the address cannot be read
    DatabaseNotOpen = 3001,      ///< a record was asked for while no database is open
    DatabaseUnreachable = 3002,  ///< no folder, no permission, no server, no user of that name
    DatabaseBusy = 3003,         ///< another program holds the database; told after a few seconds
    DatabaseForeign = 3004,      ///< not a database, or one of another program
    DatabaseTooNew = 3005,       ///< made by a newer version of this library
    DatabaseDamaged = 3006,      ///< a table is gone or a page unreadable
    DatabaseFull = 3007,         ///< no room on the disk
    DatabaseConnectionLost = 3008,  ///< the server has gone; the next request connects anew
    DatabaseQueryFailed = 3009,     ///< any other refusal of the database
    RecordMissing = 3010,           ///< SetID of an identity that is not there
};

/// What a database that holds nothing yet is filled with.
enum class NewDatabase {
    WithSampleOffice,  ///< tables and an invented office to try things on
    Empty,             ///< tables alone
};

/// Opens the office at the address and enters the record classes, the providers and the files
/// library into the class registry. Until CloseDatabase every thread reads through a connection of
/// its own.
///
///     sqlite:/path/office.db
///     postgresql://user:password@server:5432/office?sslmode=require
///
/// The file is made if it is missing, its folder is not. User, password, server and port may be
/// left out; what follows the question mark goes to the server's client library, a folder of
/// sockets as host=/folder. Percent escapes stand for what such an address cannot hold.
///
/// Missing tables are made in one transaction, all or none. Raises Vk_DocQuery::Failure; an office
/// that was open before then stays open.
///
/// No wait for a lock is longer than 5 seconds, nor is one for a server that does not answer the
/// call, counted for each of its addresses, or that can no longer be reached. A server that can be
/// reached may work on a request as long as it needs. What the address says about waits counts more
/// (connect_timeout, tcp_user_timeout, keepalives_idle, keepalives_interval, keepalives_count).
VK_RECORDS_EXPORT void OpenDatabase(const QString &aAddress,
                                    NewDatabase aNew = NewDatabase::WithSampleOffice);

/// Ends the use of the office. Records read before stay as they are; a request after it raises
/// DatabaseNotOpen. Nothing open is no failure.
VK_RECORDS_EXPORT void CloseDatabase();

}  // namespace Vk_Records
