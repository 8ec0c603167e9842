// Carries the libraries' precompiled standard headers; no code of its own.
