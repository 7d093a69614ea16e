// The logic of the lights lives in its own files (lichtschaltung, modulstatus,
// usbkarten, tischanschluss, lichtstart).
