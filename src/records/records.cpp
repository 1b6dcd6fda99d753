// The records of every table live in this library; each table group adds
// its own module here.
