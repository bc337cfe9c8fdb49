set terminal pdfcairo
set output 'fit.pdf'
reset; set style data lines; set autoscale; unset key
set multiplot
set size 1,1; set origin 0,0


# EXPONENTIAL distributions at mean covariate values DIST_T_START=0.000000 DIST_T_END=100.0000 DIST_T_N=11 DIST_ERR_C=1.000000
set size    0.333,    1.000
set origin    0.000,    0.000
set title "Survival Function"
plot "fit.001" using 1:2:3 with errorbars, "" using 1:2 notitle with lines
set size    0.333,    1.000
set origin    0.333,    0.000
set title "Probability Density Function"
plot "fit.001" using 1:4:5 with errorbars, "" using 1:4 notitle with lines
set size    0.333,    1.000
set origin    0.667,    0.000
set title "Hazard Function"
plot "fit.001" using 1:6:7 title "HF" with errorbars, "" using 1:6 notitle with lines
unset multiplot

