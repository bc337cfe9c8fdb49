set terminal pdfcairo
set output 'fit.pdf'
reset; set style data lines; set autoscale; unset key


# EXPONENTIAL distributions at mean covariate values DIST_T_START=0.000000 DIST_T_END=100.0000 DIST_T_N=11 DIST_ERR_C=1.000000
set title "Survival Function"
plot "fit.001" using 1:2:3 with errorbars, "" using 1:2 notitle with lines
set title "Probability Density Function"
plot "fit.001" using 1:4:5 with errorbars, "" using 1:4 notitle with lines
set title "Hazard Function"
plot "fit.001" using 1:6:7 title "HF" with errorbars, "" using 1:6 notitle with lines

