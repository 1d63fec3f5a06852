// CUPS spooler: to be written.
