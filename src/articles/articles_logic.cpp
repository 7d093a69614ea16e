// Logic of this subsystem grows here.
