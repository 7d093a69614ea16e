#pragma once
// Installs the real receipt printers (bills, end, start, order and cash-sale
// receipts) and announces the receipt settings window; called once at start-up.
void belege_anmelden();
