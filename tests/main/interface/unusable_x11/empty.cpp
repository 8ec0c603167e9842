// A shared object that takes Xlib's name and holds none of its entry
// points: a run that finds it first has X libraries it cannot use.
