#pragma once

// The text of `key` in the device language's text file, or `key` itself when the file has no
// non-empty value for it. `comment` is not used. The file is read on the first lookup (and again
// on a lookup after a purge or while it is missing); an answered value stays valid until
// `PurgeLocalizedStringCached`. Main thread only.
const char* LocalizedString(const char* key, const char* comment);

// Forgets the table; the next lookup reads the file again, choosing the language anew.
void PurgeLocalizedStringCached();
