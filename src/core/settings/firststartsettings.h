#pragma once

// The settings a first start writes, so that the settings file lists them for
// the scorer to edit by hand: the row filter, the sorting, the code syntax,
// the codes of every group, the counted words and the names of exported
// files, each as stored or with its default. A row-filter field that is none
// of the required fields is stored as none, as the settings dialog offers
// those alone.
namespace FirstStartSettings {

// Into the store of the living AppSettings object.
void store();

} // namespace FirstStartSettings
