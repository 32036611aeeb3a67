(Vytvoreno programem Lumenarch)
G90 G17
T1 (Freza 6 mm)
G0 X0 Y0 Z5
G1 Z-1 F100
G1 X20
G3 X30 Y10 I20 J10
G81 X5 Y5 Z-2 R1
G0 Z5
T2
G0 X40 Y40
G1 Z-2
G0 Z5
G21
M30
