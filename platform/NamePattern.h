#pragma once
// Shell patterns (`*`, `?`, `[...]`, `\` to quote) matched against one name,
// byte strings as the file system gives them.

namespace platform {

// True when `name` matches `pattern` as the shell matches a file name: in the
// locale's character set (`?` is one character), a leading dot matched by
// `*` and `?` too. Bytes that are no character of it match only themselves,
// or `*`, `?` and a bracket that holds them. Both end at their NUL.
bool matchesNamePattern(const char* pattern, const char* name);

}  // namespace platform
