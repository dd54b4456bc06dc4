#pragma once

// What a program may do with the journals of the data files it loads. Only a
// program that writes data files keeps their journals; one that only reads
// them reads an existing journal as it stands and creates nothing.
enum class JournalAccess
{
    ReadOnly,
    ReadWrite,
};
